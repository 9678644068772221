// The real program's loop with SDL's dummy video and audio drivers: it opens the demonstration
// module, takes a click through SDL's event queue, draws only when something changed and ends
// cleanly when the window closes.
#include <gtest/gtest.h>

#include <cstdlib>

#include "backend/Course.h"
#include "shell/DemoScreen.h"
#include "support/Harness.h"

namespace {

void pushButton(Uint32 type, stage::Point px) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<int>(px.x);
    e.button.y = static_cast<int>(px.y);
    SDL_PushEvent(&e);
}

TEST(CourseSmoke, ClicksTheDemoButtonThroughSdlAndEndsCleanly) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    backend::Course course(support::courseAppDir());
    shell::registerDemo(course.stage().classes());
    ASSERT_TRUE(course.open(shell::DemoScreen::kModule));
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(course.step());
    EXPECT_GE(course.framesDrawn(), 1u);

    stage::Clip* root = course.stage().childAt(0);
    ASSERT_NE(root, nullptr);
    stage::Clip& button = *root->child("play_btn");
    const auto box = button.bounds(course.stage());
    ASSERT_TRUE(box);
    const stage::Point px = course.renderer().stageToPixels().apply(stage::Point{box->x + box->width / 2, box->y + box->height / 2});
    pushButton(SDL_MOUSEBUTTONDOWN, px);
    pushButton(SDL_MOUSEBUTTONUP, px);
    ASSERT_TRUE(course.step());
    EXPECT_EQ(root->currentFrame(), 2);

    // Once the star's tween has ended, nothing changes and nothing is drawn.
    const Uint64 until = SDL_GetTicks64() + 1300;
    while (SDL_GetTicks64() < until) ASSERT_TRUE(course.step());
    const auto drawn = course.framesDrawn();
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(course.step());
    EXPECT_EQ(course.framesDrawn(), drawn);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(course.step());
}

}  // namespace
