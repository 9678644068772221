// The poster module of each unit.
#include "Sections.h"

namespace content {

using namespace palette;
using namespace section;

void writePoster(const std::filesystem::path& appDir, int unit, Recordings&) {
    ModuleFile m{shell::unitSectionPath(unit, "poster")};
    Symbol& root = m.symbol("PosterRoot");
    art::panel(root, kPanelX, kPanelY, kPanelW, kPanelH);
    art::label(root, "Unit " + std::to_string(unit) + " \u2014 Poster", kCentre, 146, 900, kTitle);
    art::label(root, std::string(shell::kUnitTitles[static_cast<std::size_t>(unit - 1)]), kCentre, 200, 900, kSubtitle);
    const std::array<art::Drawing, 3> drawings{placeholder(unit), placeholder(unit + 4), placeholder(unit + 8)};
    art::scene(root, 112, 236, 800, 490, drawings);
    m.write(appDir);
}

}  // namespace content
