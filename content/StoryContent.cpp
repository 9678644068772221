// The story modules.
#include "Sections.h"

namespace content {

using namespace palette;
using namespace section;

namespace {
constexpr std::array<std::array<art::Drawing, 3>, shell::kStories> kStoryScenes{{
    {{{art::house, kSun}, {art::tree, kLeaf}, {art::cat, kSky}}},
    {{{art::dog, kSun}, {art::ball, kBerry}, {art::tree, kLeaf}}},
    {{{art::car, kBerry}, {art::house, kPanel}, {art::flower, kSun}}},
    {{{art::kite, kBerry}, {art::flower, kBerry}, {art::bug, kBerry}}},
    {{{art::bus, kSun}, {art::flag, kBerry}, {art::lion, kSun}}},
}};
}  // namespace

void writeStory(const std::filesystem::path& appDir, int story, Recordings&) {
    ModuleFile m{shell::storyPath(story)};
    Symbol& root = m.symbol("StoryRoot");
    art::panel(root, kPanelX, kPanelY, kPanelW, kPanelH);
    art::label(root, "Story " + std::to_string(story), kCentre, 150, 900, {.size = 56, .color = kBerry, .bold = true});
    art::scene(root, 112, 206, 800, 520, kStoryScenes[static_cast<std::size_t>(story - 1)]);
    m.write(appDir);
}

}  // namespace content
