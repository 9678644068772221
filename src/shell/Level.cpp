#include "shell/Level.h"

#include <charconv>

#include "stage/Stage.h"

namespace shell {

void replaceLoader(stage::Clip& level, std::shared_ptr<stage::Loader>& loader) {
    if (loader) {
        loader->unloadAndStop();
        level.removeChild(*loader);
        loader.reset();
    }
    loader = level.stage().makeLoader(level);
    level.addChild(loader);
    loader->setName("loader");
}

int indexAfter(const std::string& name, std::size_t prefixLength) {
    if (name.size() <= prefixLength) return -1;
    int value = -1;
    const char* first = name.data() + prefixLength;
    const char* last = name.data() + name.size();
    const auto [end, ec] = std::from_chars(first, last, value);
    return ec == std::errc() && end == last && value >= 0 ? value : -1;
}

}  // namespace shell
