// The story modules: a panel with the story's title and the reader, whose eight frames are the
// story's pages, each a picture composed of the picture set and the words its narration reads,
// with the player's controls.
#include <algorithm>

#include "PageArt.h"
#include "Sections.h"

namespace content {

using namespace palette;
using namespace section;

namespace {

constexpr int kPages = 8;
const std::array<const char*, course::kStories> kNumbers{"one", "two", "three", "four", "five"};

constexpr double kControlsY = 657;  // the middle of the seek bar the reader draws

// The page's picture: a sky (dark at night) and hills, the sky's pictures high up, and the others
// standing on the grass from left to right, as the narration tells; a sleeper has a Zzz above its
// shoulder.
void scene(Symbol& s, const CourseSource& source, const StoryPage& page) {
    constexpr double x = 112, y = 172, w = 800, h = 304;
    art::sceneBackdrop(s, x, y, w, h, page.night ? kNight : kSky);
    const auto row = [&](const std::vector<std::string>& pictures, double cy, double largest, bool ground) {
        const double n = static_cast<double>(pictures.size());
        const double size = std::min(largest, w / (n + 1) * 0.9);
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            const double cx = x + w * (static_cast<double>(i) + 1) / (n + 1);
            pageart::picture(s, source, pictures[i], pictures[i], cx, cy, size);
            if (ground && std::find(page.asleep.begin(), page.asleep.end(), pictures[i]) != page.asleep.end())
                pageart::picture(s, source, kSleepPicture, "Zzz", cx + size * 0.55, cy - size * 0.55, size * 0.5);
        }
    };
    row(page.sky, y + h * 0.22, h * 0.3, false);
    row(page.ground, y + h * 0.7, h * 0.42, true);
}

// A round player button with an icon, centred on its origin.
Symbol& playerButton(ModuleFile& m, const std::string& symbol, std::vector<Json> icon) {
    Symbol& s = m.symbol(symbol);
    std::vector<Json> shapes{stroked(ellipse(-28, -28, 56, 56, kSun), art::kOutline, kInk)};
    for (Json& j : icon) shapes.push_back(std::move(j));
    s.shape(std::move(shapes));
    return s;
}

}  // namespace

void writeStory(const std::filesystem::path& appDir, int story, const CourseSource& source, Recordings& recordings) {
    const Story& data = source.stories().at(static_cast<std::size_t>(story - 1));
    const std::string n = std::to_string(story);
    const std::string sounds = "sounds/story" + n + "/";
    ModuleFile m{course::storyPath(story)};

    Symbol& root = m.symbol("StoryRoot");
    art::panel(root, kPanelX, kPanelY, kPanelW, kPanelH);
    art::label(root, "Story " + n + ": " + data.title, 440, 136, 760, {.size = 38, .color = kBerry, .bold = true});
    root.instance("StoryReader", "container_mc_1", 0, 0);
    recordings.add(m, sounds + "add.mp3",
                   spokenSentences({std::string("Story ") + kNumbers[static_cast<std::size_t>(story - 1)], data.title,
                                    source.instructions().story}));

    Symbol& reader = m.symbol("StoryReader", "container_mc_1", kPages);
    // A groove under the seek bar that the reader draws, so that its white handle shows in full.
    reader.shape({roundRect(390, 637, 356, 41, 14, kInk, 0.35)});
    for (int k = 1; k <= kPages; ++k) {
        const StoryPage& page = data.pages.at(static_cast<std::size_t>(k - 1));
        const std::string name = "Page" + std::to_string(k);
        reader.instance(name, name, 0, 0)["frames"] = {k, k};
        Symbol& art = m.symbol(name);
        art::label(art, "Page " + std::to_string(k) + " of " + std::to_string(kPages), 900, 136, 160, {.size = 24});
        scene(art, source, page);
        art.text(page.text, 112, 494, 800, 132, {.size = 28})["text"]["multiline"] = true;
        recordings.add(m, sounds + "word" + std::to_string(k - 1) + ".mp3", page.text);
    }

    // The controls come after the pages, so a page shown later stands beneath them and the seek bar.
    addPageButtons(m, reader, kControlsY);
    playerButton(m, "StopButton", {rect(-11, -11, 22, 22, kInk)});
    playerButton(m, "PlayButton", {art::polygon({{-8, -14}, {-8, 14}, {15, 0}}, kInk)});
    playerButton(m, "PauseButton", {rect(-12, -13, 8, 26, kInk), rect(4, -13, 8, 26, kInk)});
    reader.instance("StopButton", "stop_btn", 262, kControlsY);
    reader.instance("PlayButton", "play_btn", 336, kControlsY);
    // Play shows when the story opens; the reader swaps the two as the narration starts and stops.
    reader.instance("PauseButton", "pause_btn", 336, kControlsY)["visible"] = false;

    m.setRoot("StoryRoot");
    m.write(appDir);
}

}  // namespace content
