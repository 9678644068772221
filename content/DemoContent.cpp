/*
 * Builds one small module in memory, a root screen that places a button and a star, writes it
 * under the app folder, then registers the phrase for its sound.
 */
#include "DemoContent.h"

#include "shell/DemoScreen.h"

namespace content {

void writeDemo(const std::filesystem::path& appDir, Recordings& recordings) {
    using namespace palette;
    ModuleFile m(shell::DemoScreen::kModule);

    Symbol& root = m.symbol("DemoRoot", "DemoScreen", 2);
    root.shape({rect(0, 0, 1024, 768, kPaper)});
    root.text("Hello!", 212, 120, 600, 90, {.size = 72, .bold = true});

    // Drawn from its top left corner: 392 plus half of 240 centres it at 512.
    Symbol& button = m.symbol("PlayButton");
    button.shape({stroked(roundRect(0, 0, 240, 90, 24, kSun), 4, kInk)});
    button.text("Play", 0, 18, 240, 56, {.size = 40, .bold = true});
    root.instance("PlayButton", "play_btn", 392, 560);

    Symbol& star = m.symbol("Star");
    star.shape({stroked(ellipse(-60, -60, 120, 120, kSky), 6, kInk)});
    root.instance("Star", "star_mc", 512, 380);

    // Shown on the root's second frame alone.
    root.text("Well done!", 212, 230, 600, 70, {.size = 48, .color = kLeaf, .bold = true}, "done_txt")["frames"] = {2, 2};

    m.write(appDir);
    recordings.add(m, shell::DemoScreen::kSound, "Hello! Well done!");
}

}  // namespace content
