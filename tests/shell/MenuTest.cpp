// The unit menu reached as a learner reaches it, through the intro's start button: its titles and
// numbers, the roll-over scale, where each button leads, and a unit tab bar module that is spoilt.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "course/ModuleTree.h"
#include "shell/Host.h"
#include "shell/U1menu.h"
#include "stage/Loader.h"
#include "stage/Module.h"
#include "stage/Stage.h"
#include "stage/Tween.h"
#include "support/CourseDriver.h"
#include "support/Harness.h"

namespace {

namespace fs = std::filesystem;
using stage::Clip;
using support::CourseDriver;
using support::kHost;
using support::loaderChild;
using support::textAt;

// The titles the learner reads, units 1 to 10.
const std::array<std::string, 10> kTitles = {
    "At the Basketball Game", "Summer Vacation",
    "Lala Goes Shopping",     "My E-Friend",
    "At Sami's House!",       "Let\u2019s Run!",
    "That's My School",       "At Our Grandparents\u2019 Farm",
    "Where\u2019s Dad?",      "What Shall We Do on the Weekend?",
};

// Button indexes count from 0 and the shown numbers from 1: btnUnit0 must read "1" and btnUnit9
// "10".
TEST(UnitMenu, ShowsTheTenTitlesAndNumbersAndNoNumberOnTheOtherButtons) {
    CourseDriver c;
    c.openMenu();
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE("btnUnit" + std::to_string(i));
        Clip& b = c.menuButton(i);
        EXPECT_EQ(textAt(b, "unitTxt"), kTitles[static_cast<std::size_t>(i)]);
        // The course's own table is held against the local list as well, so an edit to that table
        // cannot change the screen and the expectation together and pass unnoticed.
        EXPECT_EQ(course::kUnitTitles[static_cast<std::size_t>(i)], kTitles[static_cast<std::size_t>(i)]);
        EXPECT_EQ(textAt(b, "txt"), std::to_string(i + 1));
    }
    // These three must lack the text children altogether; a child with empty text would fail here.
    for (int i = 10; i <= 12; ++i) {
        SCOPED_TRACE("btnUnit" + std::to_string(i));
        Clip& b = c.menuButton(i);
        EXPECT_EQ(b.child("txt"), nullptr);
        EXPECT_EQ(b.child("unitTxt"), nullptr);
    }
    for (int i = 0; i <= 12; ++i)
        EXPECT_EQ(c.h.stage().cursorAt(c.h.aim(c.menuButton(i))), stage::Cursor::Hand) << "btnUnit" << i;
}

TEST(UnitMenu, TitlesTakeTheRightApostrophes) {
    CourseDriver c;
    c.openMenu();
    const std::string curly = "\xE2\x80\x99";  // U+2019 in UTF-8
    struct Case {
        int button;
        std::string text;
        bool curly;
    };
    // A hex escape swallows every hex digit after it. These end correctly because the next
    // character is an "s" or a space; a title with a letter from a to f there would need its
    // literal split.
    const Case cases[] = {
        {5, "Let\xE2\x80\x99s Run!", true},   {7, "At Our Grandparents\xE2\x80\x99 Farm", true},
        {8, "Where\xE2\x80\x99s Dad?", true}, {4, "At Sami\x27s House!", false},
        {6, "That\x27s My School", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("btnUnit" + std::to_string(k.button));
        const std::string shown = textAt(c.menuButton(k.button), "unitTxt");
        EXPECT_EQ(shown, k.text);
        EXPECT_EQ(shown.find(curly) != std::string::npos, k.curly);
        // Each listed title carries one kind of apostrophe only, so finding the curly one must
        // mean the straight one is absent, and the other way round.
        EXPECT_EQ(shown.find('\'') != std::string::npos, !k.curly);
    }
}

TEST(UnitMenu, RollOutMidTweenGoesBackToOneAndRollOverAgainHeadsOnFromWhereItStands) {
    CourseDriver c;
    c.openMenu();
    Clip& menu = c.menu();
    Clip& b = c.menuButton(3);
    const stage::Point on = c.h.aim(b);
    const stage::Point off{4, 4};
    // The resting point must still be over the menu but over none of its 13 buttons. Otherwise
    // moving there would not count as leaving button 3, or would roll over another one, and the
    // scales below would prove nothing.
    Clip* offTarget = c.h.stage().hitTarget(off);
    ASSERT_TRUE(offTarget == &menu || menu.contains(*offTarget)) << support::describe(offTarget);
    for (int i = 0; i <= 12; ++i) ASSERT_FALSE(c.menuButton(i).contains(*offTarget)) << support::describe(offTarget);

    c.h.moveTo(on);
    c.h.advance(0.2);
    EXPECT_GT(b.scaleX(), 1);
    c.h.moveTo(off);
    // Half a second is enough for the roll-out to finish, so both scales must be exactly 1. The
    // longer wait that follows would expose a roll-over tween that was still alive and pulling
    // towards 1.1.
    c.h.advance(0.5);
    EXPECT_DOUBLE_EQ(b.scaleX(), 1);
    EXPECT_DOUBLE_EQ(b.scaleY(), 1);
    // The roll-over tween gave the scales up: it moves them no more.
    c.h.advance(0.6);
    EXPECT_DOUBLE_EQ(b.scaleX(), 1);
    EXPECT_DOUBLE_EQ(b.scaleY(), 1);

    // Over, out, and over again while the roll-out tween still runs.
    c.h.moveTo(on);
    c.h.advance(0.2);
    c.h.moveTo(off);
    // Only a tenth of a second passes, so the roll-out is caught part way. The scale read here is
    // the start value for the next tween, and the check that it is not 1 keeps the case from
    // becoming an ordinary first roll-over.
    c.h.advance(0.1);
    const double from = b.scaleX();
    ASSERT_NE(from, 1);
    c.h.moveTo(on);
    // One second of frames is checked tick by tick against the easing curve. From a scale of 1.04,
    // say, the distance is 0.06, and the last tick has progress 1, which gives 1.04 + 0.06 = 1.1.
    // A tween that restarted from 1 would miss on the early ticks.
    for (int k = 1; k <= stage::Stage::kFrameRate; ++k) {
        c.h.tick();
        const double expected =
            from + (1.1 - from) * stage::ease("easeoutelastic", k / double(stage::Stage::kFrameRate));
        ASSERT_NEAR(b.scaleX(), expected, 1e-9) << "tick " << k;
        ASSERT_NEAR(b.scaleY(), expected, 1e-9) << "tick " << k;
    }
    EXPECT_DOUBLE_EQ(b.scaleX(), 1.1);
    EXPECT_DOUBLE_EQ(b.scaleY(), 1.1);
}

TEST(UnitMenu, TheButtonKeptAsClickedReadsAsNoneOnceItsFrameIsLeftAndTheMenuActsAgainAfterTheReturn) {
    CourseDriver c;
    ASSERT_TRUE(c.openMenu());
    auto* menu = c.menu().script<shell::U1menu>();
    ASSERT_NE(menu, nullptr);
    Clip& first = c.menuButton(2);
    c.h.moveTo(c.h.aim(first));
    // Moving the mouse over the button is enough to set this pointer; no press has happened yet.
    EXPECT_EQ(menu->currentClicked, &first);
    // The weak pointer watches the button without keeping it alive. The plain reference must not
    // be used once the host opens, because the button is destroyed by then.
    const std::weak_ptr<Clip> clicked = first.shared_from_this();

    // The buttons stand on frame 1 only: the click that leaves it destroys the one it keeps.
    ASSERT_TRUE(c.openHost(2));
    EXPECT_TRUE(clicked.expired());
    EXPECT_FALSE(menu->currentClicked);

    c.returnToMenu();
    Clip& again = c.menuButton(5);
    c.h.moveTo(c.h.aim(again));
    EXPECT_EQ(menu->currentClicked, &again);
    ASSERT_TRUE(c.openHost(5));
    auto* bar = c.host().script<shell::mainUnitTab_1>();
    ASSERT_NE(bar, nullptr);
    // Button 5 stands for unit 6. This shows that the menu still passes on the right unit after
    // its buttons have been destroyed and built again.
    EXPECT_EQ(bar->ii, 6);
    EXPECT_FALSE(menu->currentClicked);
}

// The button counts from 0 and the unit from 1, so button 2 goes with unit 3.
struct UnitCase {
    int button;
    int unit;
};

class UnitButton : public ::testing::TestWithParam<UnitCase> {};

TEST_P(UnitButton, HandsItsUnitToTheUnitTabBar) {
    const UnitCase& u = GetParam();
    CourseDriver c;
    c.openMenu();
    Clip& menu = c.menu();
    c.h.click(c.menuButton(u.button));
    // The frame changes within the click itself, before the host has loaded. It is checked again
    // once the host is there, to show that the hand-over does not move the menu.
    EXPECT_EQ(menu.currentFrame(), 2);

    Clip& host = c.waitFor(kHost);
    auto* bar = host.script<shell::mainUnitTab_1>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->ii, u.unit);
    EXPECT_EQ(textAt(host, "unitText/txt0"), std::to_string(u.unit));
    EXPECT_EQ(textAt(host, "unitText/txt1"), kTitles[static_cast<std::size_t>(u.unit - 1)]);
    EXPECT_EQ(menu.currentFrame(), 2);

    const stage::Loader* shown = loaderChild(host);
    ASSERT_NE(shown, nullptr);
    // The host appears before its first module has loaded, so the test ticks until the loader has
    // content. The null check afterwards is still needed, in case the wait ends without any.
    c.tickUntil([&] { return shown->content() != nullptr; });
    Clip* poster = shown->content();
    ASSERT_NE(poster, nullptr);
    EXPECT_EQ(poster->module()->path(), "contents/mainScenes/units/unit" + std::to_string(u.unit) + "/poster");
}

// The first unit, one from the middle and the only one with a two-digit number are tried.
INSTANTIATE_TEST_SUITE_P(Units, UnitButton, ::testing::Values(UnitCase{0, 1}, UnitCase{2, 3}, UnitCase{9, 10}),
                         [](const auto& p) { return "btnUnit" + std::to_string(p.param.button); });

struct HostCase {
    int button;
    std::string hostModule;
    std::string firstModule;
    // The script class is a template argument and cannot be stored as data, so each case brings a
    // small function that asks for its own class.
    std::function<bool(const Clip&)> isHost;
};

class OtherButton : public ::testing::TestWithParam<HostCase> {};

TEST_P(OtherButton, LoadsItsHostAndTheHostsFirstModule) {
    const HostCase& k = GetParam();
    CourseDriver c;
    c.openMenu();
    Clip& menu = c.menu();
    c.h.click(c.menuButton(k.button));
    EXPECT_EQ(menu.currentFrame(), 2);

    Clip& host = c.waitFor(kHost);
    EXPECT_EQ(host.module()->path(), k.hostModule);
    EXPECT_TRUE(k.isHost(host));
    const stage::Loader* shown = loaderChild(host);
    ASSERT_NE(shown, nullptr);
    c.tickUntil([&] { return shown->content() != nullptr; });
    Clip* first = shown->content();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->module()->path(), k.firstModule);
    // Of the menu's buttons tested here, number 12 is the one that leaves the course; these must
    // not.
    EXPECT_EQ(c.h.system().quits, 0);
}

INSTANTIATE_TEST_SUITE_P(MenuHosts, OtherButton,
                         ::testing::Values(HostCase{10, "story", "contents/mainScenes/story/story1",
                                                    [](const Clip& h) { return h.script<shell::Story>() != nullptr; }},
                                           HostCase{11, "dictionary", "contents/mainScenes/dictionary/dictionary",
                                                    [](const Clip& h) { return h.script<shell::Song>() != nullptr; }}),
                         [](const auto& p) { return "btnUnit" + std::to_string(p.param.button); });

TEST(UnitMenu, ExitButtonShowsTheSecondFrameAndLeavesWithNothingLoaded) {
    CourseDriver c;
    c.openMenu();
    Clip& menu = c.menu();
    c.h.click(c.menuButton(12));
    EXPECT_EQ(menu.currentFrame(), 2);
    EXPECT_EQ(c.h.system().quits, 1);

    // The extra ticks give a second quit or a late load time to show. A total of 0 bytes then
    // tells that no load got as far as knowing its file's size.
    c.h.tick(60);
    EXPECT_EQ(c.h.system().quits, 1);
    const stage::Loader* loader = loaderChild(menu);
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->content(), nullptr);
    EXPECT_EQ(loader->bytesTotal(), 0u);
}

TEST(UnitMenu, SpoiltUnitTabBarLeavesTheMenuOnItsSecondFrame) {
    // Declared before the driver, so the folder is destroyed after it and outlasts the course that
    // reads from it. Working on a copy keeps the real course files whole.
    support::TempAppDir app;
    support::copyCourse(app);
    const fs::path file = app.path() / "unitTab.json";
    // Half of the file stays: it exists and is not empty, but the module breaks off in the middle.
    fs::resize_file(file, fs::file_size(file) / 2);
    CourseDriver c(app.path());
    c.openMenu();
    Clip& menu = c.menu();
    c.h.click(c.menuButton(2));
    c.h.tick(120);

    EXPECT_EQ(menu.currentFrame(), 2);
    EXPECT_TRUE(menu.onStage());
    const stage::Loader* loader = loaderChild(menu);
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->content(), nullptr);
    // The loader is the topmost child although it holds nothing, so the menu had already placed it
    // when the load failed.
    EXPECT_EQ(menu.childAt(menu.numChildren() - 1), loader);
    EXPECT_EQ(c.h.system().quits, 0);
}

}  // namespace
