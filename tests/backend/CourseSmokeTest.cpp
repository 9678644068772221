// The real program's loop with SDL's dummy video and audio drivers: from the preloader through the
// intro to the unit menu by clicks through SDL's event queue, drawing only when something
// changed, waiting for input alone once nothing is due, and out through the menu's exit button.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "app/CoursePages.h"
#include "backend/Course.h"
#include "course/ModuleTree.h"
#include "course/Screens.h"
#include "exercises/choice/SingleChoice.h"
#include "support/Harness.h"

namespace {

void pushClick(backend::Course& course, stage::Clip& clip) {
    const auto box = clip.bounds(course.stage());
    ASSERT_TRUE(box);
    const stage::Point px =
        course.renderer().stageToPixels().apply(stage::Point{box->x + box->width / 2, box->y + box->height / 2});
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = static_cast<int>(px.x);
        e.button.y = static_cast<int>(px.y);
        SDL_PushEvent(&e);
    }
}

// Runs the loop until `path` leads to a clip, for at most `seconds` of real time.
stage::Clip* stepUntil(backend::Course& course, std::string_view path, double seconds) {
    const Uint64 until = SDL_GetTicks64() + static_cast<Uint64>(seconds * 1000);
    while (SDL_GetTicks64() < until) {
        if (stage::Clip* c = course.stage().childAt(0)->find(path)) return c;
        if (!course.step()) return nullptr;
    }
    return course.stage().childAt(0)->find(path);
}

TEST(CourseSmoke, GoesFromThePreloaderToTheMenuAndLeavesByItsExitButton) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    backend::Course course(support::courseAppDir());
    app::registerCoursePages(course.stage().classes());
    ASSERT_TRUE(course.open(std::string(course::kMainModule)));

    stage::Clip* skip = stepUntil(course, course::kIntroScreen + "/skip_btn", 5);
    ASSERT_NE(skip, nullptr);
    // The start button springs into view during the intro; wait until it is full size.
    const Uint64 until = SDL_GetTicks64() + 6000;
    while (SDL_GetTicks64() < until && skip->scaleX() < 0.999) ASSERT_TRUE(course.step());
    ASSERT_GE(skip->scaleX(), 0.999);
    EXPECT_GE(course.framesDrawn(), 1u);

    pushClick(course, *skip);
    stage::Clip* exit = stepUntil(course, course::kMenuScreen + "/btnUnit12", 5);
    ASSERT_NE(exit, nullptr);

    // Once everything has settled nothing is due, so the loop waits for input alone; input that
    // changes nothing draws nothing.
    const Uint64 settle = SDL_GetTicks64() + 6000;
    while (SDL_GetTicks64() < settle && course.stage().idleTicks()) ASSERT_TRUE(course.step());
    ASSERT_EQ(course.stage().idleTicks(), std::nullopt);
    const auto drawn = course.framesDrawn();
    for (int i = 0; i < 10; ++i) {
        SDL_Event wake{};
        wake.type = SDL_USEREVENT;
        SDL_PushEvent(&wake);
        ASSERT_TRUE(course.step());
    }
    EXPECT_EQ(course.framesDrawn(), drawn);

    pushClick(course, *exit);
    bool running = true;
    for (int i = 0; i < 10 && running; ++i) running = course.step();
    EXPECT_FALSE(running);
}

TEST(CourseSmoke, AQuitSignalEndsTheLoopWhileItWaitsForInput) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    backend::Course course(support::courseAppDir());
    // An empty stage: nothing is due, so the loop waits for input alone, and the window's own
    // first events are gone.
    ASSERT_EQ(course.stage().idleTicks(), std::nullopt);
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // Should the signal go unheard, a late wake-up ends the wait, and the test fails instead of hanging.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_TIMER), 0);
    const SDL_TimerID late = SDL_AddTimer(
        5000,
        [](Uint32, void*) -> Uint32 {
            SDL_Event wake{};
            wake.type = SDL_USEREVENT;
            SDL_PushEvent(&wake);
            return 0;
        },
        nullptr);
    ASSERT_EQ(kill(getpid(), SIGTERM), 0);
    EXPECT_FALSE(course.step());
    SDL_RemoveTimer(late);
    SDL_QuitSubSystem(SDL_INIT_TIMER);
}

}  // namespace
