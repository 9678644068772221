// The two practice pages of each unit, on the practice navigator's frames.
#include "Sections.h"

namespace content {

using namespace palette;
using namespace section;

void writePracticePages(ModuleFile& m, Symbol& navigator, int unit, Recordings&) {
    for (int n = 1; n <= 2; ++n) {
        const std::string name = "Page" + std::to_string(n);
        navigator.instance(name, name, 0, 0)["frames"] = {n, n};
        Symbol& page = m.symbol(name);
        art::label(page, "Practice \u2014 page " + std::to_string(n) + " of 2", kCentre, 150, 900, kTitle);
        art::label(page, unitLine(unit), kCentre, 206, 900, {.size = 30});
        art::picture(page, placeholder(unit + 3 + n), kCentre, 430, 240);
    }
}

}  // namespace content
