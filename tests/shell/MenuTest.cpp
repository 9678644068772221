// The unit menu reached as a learner reaches it, through the intro's start button: its titles and
// numbers, the roll-over scale, where each button leads, and a unit tab bar module that is spoilt.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "shell/Host.h"
#include "shell/ModuleTree.h"
#include "shell/Shell.h"
#include "shell/U1menu.h"
#include "stage/Loader.h"
#include "stage/Module.h"
#include "stage/Stage.h"
#include "stage/Tween.h"
#include "support/Harness.h"

namespace {

namespace fs = std::filesystem;
using stage::Clip;

const std::string kIntro = "mainScene_mc/loader/mainIntro_mc";
const std::string kMenu = kIntro + "/loader/mainMenu_mc";
const std::string kHost = kMenu + "/loader/mainTab_mc";

// The titles the learner reads, units 1 to 10.
const std::array<std::string, 10> kTitles = {
    "At the Basketball Game", "Summer Vacation",
    "Lala Goes Shopping",     "My E-Friend",
    "At Sami's House!",       "Let\u2019s Run!",
    "That's My School",       "At Our Grandparents\u2019 Farm",
    "Where\u2019s Dad?",      "What Shall We Do on the Weekend?",
};

// The course opened as the program opens it. Paths start at the main movie's root clip.
class Course {
public:
    explicit Course(const fs::path& appDir = support::courseAppDir()) : h(appDir) {
        shell::registerShell(h.stage().classes());
    }

    void open() {
        main_ = h.openMain(std::string(shell::kMainModule));
        if (!main_) throw std::runtime_error("the main module did not open");
    }

    Clip* tryAt(std::string_view path) const { return main_ ? main_->find(path) : nullptr; }

    Clip& at(std::string_view path) const {
        Clip* c = tryAt(path);
        if (!c) {
            ADD_FAILURE() << "no clip at " << path;
            throw std::runtime_error("no clip at " + std::string(path));
        }
        return *c;
    }

    // Ticks until the path leads to a clip.
    Clip& waitFor(std::string_view path, int maxTicks = 300) {
        for (int i = 0; i < maxTicks && !tryAt(path); ++i) h.tick();
        return at(path);
    }

    support::Harness h;

private:
    Clip* main_ = nullptr;
};

// Starts the course and goes through the intro's start button to the unit menu.
Clip& openMenu(Course& c) {
    c.open();
    Clip& skip = c.waitFor(kIntro + "/skip_btn");
    c.h.advance(3.5);
    c.h.click(skip);
    return c.waitFor(kMenu);
}

Clip& button(Clip& menu, int index) {
    Clip* b = menu.child("btnUnit" + std::to_string(index));
    if (!b) {
        ADD_FAILURE() << "no btnUnit" << index;
        throw std::runtime_error("no button");
    }
    return *b;
}

std::string textOf(const Clip* c) { return c && c->text() ? c->text()->text() : "<no text field>"; }

stage::Loader* asLoader(Clip* c) { return dynamic_cast<stage::Loader*>(c); }

// Ticks until the loader shows a module; null when it does not within the time.
Clip* waitForContent(Course& c, stage::Loader& loader, int maxTicks = 300) {
    for (int i = 0; i < maxTicks && !loader.content(); ++i) c.h.tick();
    return loader.content();
}

TEST(UnitMenu, ShowsTheTenTitlesAndNumbersAndNoNumberOnTheOtherButtons) {
    Course c;
    Clip& menu = openMenu(c);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE("btnUnit" + std::to_string(i));
        Clip& b = button(menu, i);
        EXPECT_EQ(textOf(b.child("unitTxt")), kTitles[static_cast<std::size_t>(i)]);
        EXPECT_EQ(shell::kUnitTitles[static_cast<std::size_t>(i)], kTitles[static_cast<std::size_t>(i)]);
        EXPECT_EQ(textOf(b.child("txt")), std::to_string(i + 1));
    }
    for (int i = 10; i <= 12; ++i) {
        SCOPED_TRACE("btnUnit" + std::to_string(i));
        Clip& b = button(menu, i);
        EXPECT_EQ(b.child("txt"), nullptr);
        EXPECT_EQ(b.child("unitTxt"), nullptr);
    }
    for (int i = 0; i <= 12; ++i)
        EXPECT_EQ(c.h.stage().cursorAt(c.h.aim(button(menu, i))), stage::Cursor::Hand) << "btnUnit" << i;
}

TEST(UnitMenu, TitlesTakeTheRightApostrophes) {
    Course c;
    Clip& menu = openMenu(c);
    const std::string curly = "\xE2\x80\x99";  // U+2019 in UTF-8
    struct Case {
        int button;
        std::string text;
        bool curly;
    };
    const Case cases[] = {
        {5, "Let\xE2\x80\x99s Run!", true},   {7, "At Our Grandparents\xE2\x80\x99 Farm", true},
        {8, "Where\xE2\x80\x99s Dad?", true}, {4, "At Sami\x27s House!", false},
        {6, "That\x27s My School", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("btnUnit" + std::to_string(k.button));
        const std::string shown = textOf(button(menu, k.button).child("unitTxt"));
        EXPECT_EQ(shown, k.text);
        EXPECT_EQ(shown.find(curly) != std::string::npos, k.curly);
        EXPECT_EQ(shown.find('\'') != std::string::npos, !k.curly);
    }
}

TEST(UnitMenu, RollOutMidTweenGoesBackToOneAndRollOverAgainHeadsOnFromWhereItStands) {
    Course c;
    Clip& menu = openMenu(c);
    Clip& b = button(menu, 3);
    const stage::Point on = c.h.aim(b);
    const stage::Point off{4, 4};
    Clip* offTarget = c.h.stage().hitTarget(off);
    ASSERT_TRUE(offTarget == &menu || menu.contains(*offTarget)) << support::describe(offTarget);
    for (int i = 0; i <= 12; ++i) ASSERT_FALSE(button(menu, i).contains(*offTarget)) << support::describe(offTarget);

    c.h.moveTo(on);
    c.h.advance(0.2);
    EXPECT_GT(b.scaleX(), 1);
    c.h.moveTo(off);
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
    c.h.advance(0.1);
    const double from = b.scaleX();
    ASSERT_NE(from, 1);
    c.h.moveTo(on);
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

struct UnitCase {
    int button;
    int unit;
};

class UnitButton : public ::testing::TestWithParam<UnitCase> {};

TEST_P(UnitButton, HandsItsUnitToTheUnitTabBar) {
    const UnitCase& u = GetParam();
    Course c;
    Clip& menu = openMenu(c);
    c.h.click(button(menu, u.button));
    EXPECT_EQ(menu.currentFrame(), 2);

    Clip& host = c.waitFor(kHost);
    auto* bar = host.script<shell::mainUnitTab_1>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->ii, u.unit);
    EXPECT_EQ(textOf(host.find("unitText/txt0")), std::to_string(u.unit));
    EXPECT_EQ(textOf(host.find("unitText/txt1")), kTitles[static_cast<std::size_t>(u.unit - 1)]);
    EXPECT_EQ(menu.currentFrame(), 2);

    auto* shown = asLoader(host.child("loader"));
    ASSERT_NE(shown, nullptr);
    Clip* poster = waitForContent(c, *shown);
    ASSERT_NE(poster, nullptr);
    EXPECT_EQ(poster->module()->path(), "contents/mainScenes/units/unit" + std::to_string(u.unit) + "/poster");
}

INSTANTIATE_TEST_SUITE_P(Units, UnitButton, ::testing::Values(UnitCase{0, 1}, UnitCase{2, 3}, UnitCase{9, 10}),
                         [](const auto& p) { return "btnUnit" + std::to_string(p.param.button); });

struct HostCase {
    int button;
    std::string hostModule;
    std::string firstModule;
    std::function<bool(const Clip&)> isHost;
};

class OtherButton : public ::testing::TestWithParam<HostCase> {};

TEST_P(OtherButton, LoadsItsHostAndTheHostsFirstModule) {
    const HostCase& k = GetParam();
    Course c;
    Clip& menu = openMenu(c);
    c.h.click(button(menu, k.button));
    EXPECT_EQ(menu.currentFrame(), 2);

    Clip& host = c.waitFor(kHost);
    EXPECT_EQ(host.module()->path(), k.hostModule);
    EXPECT_TRUE(k.isHost(host));
    auto* shown = asLoader(host.child("loader"));
    ASSERT_NE(shown, nullptr);
    Clip* first = waitForContent(c, *shown);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->module()->path(), k.firstModule);
    EXPECT_EQ(c.h.system().quits, 0);
}

INSTANTIATE_TEST_SUITE_P(MenuHosts, OtherButton,
                         ::testing::Values(HostCase{10, "story", "contents/mainScenes/story/story1",
                                                    [](const Clip& h) { return h.script<shell::Story>() != nullptr; }},
                                           HostCase{11, "dictionary", "contents/mainScenes/dictionary/dictionary",
                                                    [](const Clip& h) { return h.script<shell::Song>() != nullptr; }}),
                         [](const auto& p) { return "btnUnit" + std::to_string(p.param.button); });

TEST(UnitMenu, ExitButtonShowsTheSecondFrameAndLeavesWithNothingLoaded) {
    Course c;
    Clip& menu = openMenu(c);
    c.h.click(button(menu, 12));
    EXPECT_EQ(menu.currentFrame(), 2);
    EXPECT_EQ(c.h.system().quits, 1);

    c.h.tick(60);
    EXPECT_EQ(c.h.system().quits, 1);
    auto* loader = asLoader(menu.child("loader"));
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->content(), nullptr);
    EXPECT_EQ(loader->bytesTotal(), 0u);
}

TEST(UnitMenu, SpoiltUnitTabBarLeavesTheMenuOnItsSecondFrame) {
    support::TempAppDir app;
    fs::copy(support::courseAppDir(), app.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const fs::path file = app.path() / "unitTab.json";
    fs::resize_file(file, fs::file_size(file) / 2);
    Course c(app.path());
    Clip& menu = openMenu(c);
    c.h.click(button(menu, 2));
    c.h.tick(120);

    EXPECT_EQ(menu.currentFrame(), 2);
    EXPECT_TRUE(menu.onStage());
    auto* loader = asLoader(menu.child("loader"));
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->content(), nullptr);
    EXPECT_EQ(menu.childAt(menu.numChildren() - 1), loader);
    EXPECT_EQ(c.h.system().quits, 0);
}

}  // namespace
