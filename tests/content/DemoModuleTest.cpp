// The demonstration module as the builder writes it: loaded from the application folder, shown,
// and driven by a click.
#include <gtest/gtest.h>

#include "shell/DemoScreen.h"
#include "stage/Loader.h"
#include "support/Harness.h"

namespace {

using support::Harness;

// The test follows one path through the module: frame 1 at rest, then the click, then the effects
// of the click. A clip missing from the stage makes tryFind return null, so the text's absence
// before the click is part of what is checked.
TEST(DemoModule, LoadsShowsItsArtworkAndAnswersAClick) {
    Harness h;
    // Registered before the load, so the stage's class table is already filled when the module
    // comes in.
    shell::registerDemo(h.stage().classes());
    stage::Loader& loader = h.load(shell::DemoScreen::kModule);
    stage::Clip* root = loader.content();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->currentFrame(), 1);
    EXPECT_FALSE(root->playing());
    EXPECT_EQ(h.tryFind("loader/done_txt"), nullptr);

    h.click("loader/play_btn");
    EXPECT_EQ(h.playing(), std::vector<std::string>{"sounds/demo/hello.mp3"});
    EXPECT_EQ(root->currentFrame(), 2);
    ASSERT_NE(h.tryFind("loader/done_txt"), nullptr);
    EXPECT_EQ(h.find("loader/done_txt").text()->text(), "Well done!");

    h.advance(1.2);
    EXPECT_DOUBLE_EQ(h.find("loader/star_mc").scaleX(), 1.5);
}

TEST(DemoModule, TheButtonShowsTheHandAndTheBackgroundDoesNot) {
    Harness h;
    shell::registerDemo(h.stage().classes());
    h.load(shell::DemoScreen::kModule);
    const stage::Point onButton = h.aim(h.find("loader/play_btn"));
    EXPECT_EQ(h.stage().cursorAt(onButton), stage::Cursor::Hand);
    // A point away from the button, so a hand shown everywhere would fail here.
    EXPECT_EQ(h.stage().cursorAt({20, 20}), stage::Cursor::Arrow);
}

}  // namespace
