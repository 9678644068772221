// The way out always works: whatever a module a host shows draws over the stage, its tabs and its
// menu button answer, and the module takes the mouse only in its own area; and when the course's
// first module cannot be opened, the learner sees why and gets out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "course/ModuleTree.h"
#include "shell/LoadFailurePanel.h"
#include "stage/Module.h"
#include "support/CourseDriver.h"
#include "support/Harness.h"

namespace {

namespace fs = std::filesystem;
using stage::Clip;
using support::CourseDriver;
using support::kHost;

// A module a host shows, with a shape put on top of everything its root holds.
struct Cover {
    const char* name;
    int menuButton;
    int tab;  // the host's tab that shows it; -1: the host shows it first and has no other
    std::string module;
    nlohmann::json shape;
};

const nlohmann::json kPageSized = {{"rect", {0, 0, 1024, 768}}, {"fill", "#ffffff"}, {"fillAlpha", 0.01}};
const nlohmann::json kBeyondTheStage = {{"rect", {-2000, -2000, 5000, 5000}}, {"fill", "#2b2d42"}};

const Cover kCovers[] = {
    {"PosterPageSized", 2, 0, course::unitSectionPath(3, "poster"), kPageSized},
    {"PracticeBeyondTheStage", 2, 1, course::unitSectionPath(3, "practice"), kBeyondTheStage},
    {"WorkbookPageSized", 6, 4, course::unitSectionPath(7, "workbook"), kPageSized},
    {"StoryBeyondTheStage", support::kStoriesButton, 1, course::storyPath(2), kBeyondTheStage},
    {"DictionaryBeyondTheStage", support::kDictionaryButton, -1, std::string(course::kDictionaryBook), kBeyondTheStage},
};

void PrintTo(const Cover& cover, std::ostream* os) { *os << cover.name; }

void coverModule(const fs::path& app, const Cover& cover) {
    const fs::path file = app / (cover.module + ".json");
    nlohmann::json module = nlohmann::json::parse(std::ifstream(file));
    const std::string root = module["root"];
    module["symbols"][root]["children"].push_back({{"shape", {cover.shape}}, {"x", 0}, {"y", 0}});
    std::ofstream(file, std::ios::binary) << module.dump();
}

class CoveringModule : public testing::TestWithParam<Cover> {};

TEST_P(CoveringModule, LeavesTheTabsAndTheMenuButtonAnswering) {
    const Cover& cover = GetParam();
    support::TempAppDir app;
    support::copyCourseModules(app.path());
    coverModule(app.path(), cover);
    CourseDriver c(app.path());
    ASSERT_TRUE(c.openMenu());
    ASSERT_TRUE(c.openHost(cover.menuButton));
    if (cover.tab >= 0) {
        ASSERT_TRUE(c.clickTab(cover.tab));
    }
    ASSERT_EQ(c.shown()->module()->path(), cover.module);
    stage::Stage& stage = c.h.stage();

    // Inside its own area the module still takes the mouse; above it, by the controls, it does not.
    auto inModule = [&](stage::Point p) {
        const Clip* hit = stage.hitTarget(p);
        return hit == c.shown() || c.shown()->contains(*hit);
    };
    EXPECT_TRUE(inModule({512, 740})) << support::describe(stage.hitTarget({512, 740}));
    EXPECT_FALSE(inModule({3, 3})) << support::describe(stage.hitTarget({3, 3}));

    // From the module, every other tab answers (aiming fails when something else takes the
    // press), and the menu button does, after which the course goes on as before.
    for (int t = 0; cover.tab >= 0 && c.tryAt(kHost + "/btnTab" + std::to_string(t)); ++t) {
        if (t == cover.tab) continue;
        ASSERT_TRUE(c.clickTab(t)) << "tab " << t;
        EXPECT_NE(c.shown()->module()->path(), cover.module) << "tab " << t;
        ASSERT_TRUE(c.clickTab(cover.tab));
        ASSERT_EQ(c.shown()->module()->path(), cover.module);
    }
    EXPECT_EQ(stage.cursorAt(c.h.aim(c.at(kHost + "/returnBtn"))), stage::Cursor::Hand);
    c.returnToMenu();
    EXPECT_TRUE(c.tickUntil([&] { return c.menu().currentFrame() == 1 && !c.tryAt(kHost); }));
    c.h.advance(1.2);
    EXPECT_TRUE(c.openHost(4));
    EXPECT_NE(c.shown(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Hosts, CoveringModule, testing::ValuesIn(kCovers),
                         [](const auto& p) { return std::string(p.param.name); });

// The program's first module spoilt or gone: the window shows the message panel with Exit, and
// standard error names the file as the panel does.
struct BadStart {
    const char* name;
    std::function<void(const fs::path&)> spoil;
    std::string says;
};

const BadStart kBadStarts[] = {
    {"Missing", [](const fs::path& f) { fs::remove(f); }, "main.json is missing"},
    {"Damaged", [](const fs::path& f) { std::ofstream(f, std::ios::binary) << "{\"format\": 1, \"root\": "; },
     "main.json is damaged: line 1, column "},
};

void PrintTo(const BadStart& start, std::ostream* os) { *os << start.name; }

class BadMainModule : public testing::TestWithParam<BadStart> {};

TEST_P(BadMainModule, ShowsWhyWithExit) {
    support::TempAppDir app;
    support::copyCourseModules(app.path());
    GetParam().spoil(app.path() / "main.json");
    support::Harness h(app.path());
    testing::internal::CaptureStderr();
    const auto failure = shell::openMainOrExplain(h.stage());
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->file, "main.json");
    EXPECT_NE(err.find("english-course: " + GetParam().says), std::string::npos) << err;

    h.tick(2);
    const Clip* message = h.tryFind("loadFailure/message");
    ASSERT_TRUE(message && message->text());
    EXPECT_NE(message->text()->text().find(GetParam().says), std::string::npos) << message->text()->text();
    EXPECT_EQ(h.system().quits, 0);
    h.click("loadFailure/messageBtn");
    EXPECT_EQ(h.system().quits, 1);
}

INSTANTIATE_TEST_SUITE_P(Start, BadMainModule, testing::ValuesIn(kBadStarts),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
