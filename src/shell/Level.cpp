#include "shell/Level.h"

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

}  // namespace shell
