// Module files a publisher spoilt, one at a time in a copy of the course's folder: every screen
// that waits for a load shows what is wrong with which file, says it on standard error, and the
// learner gets back to the menu (or out of the course, where the menu itself cannot open).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "course/ModuleTree.h"
#include "stage/Loader.h"
#include "support/CourseDriver.h"
#include "support/Harness.h"

namespace {

namespace fs = std::filesystem;
using stage::Clip;
using support::CourseDriver;
using support::kHost;
using support::kIntro;
using support::kMenu;
using support::kScene;
using support::textAt;

// A part of the course whose module file is spoilt: how the learner reaches it, where its screen
// shows the message, and the way back that must still work.
struct Part {
    const char* name;
    std::string module;
    // Where the loader that shows the message stands, from the main movie's root.
    std::string loader;
    std::string title;  // the part as the message names it
    std::function<void(CourseDriver&)> reach;
    std::function<void(CourseDriver&)> wayBack;
};

// One kind of spoiling and what the message says of it.
struct Spoil {
    const char* name;
    std::function<void(const fs::path& file, const fs::path& outside)> apply;
    std::string says;
};

void openUnit3(CourseDriver& c) {
    ASSERT_TRUE(c.openMenu());
    ASSERT_TRUE(c.openHost(2));
}

// The menu shows its buttons again and a host that is not spoilt opens from it.
void backToAWorkingMenu(CourseDriver& c, int working) {
    EXPECT_EQ(c.menu().currentFrame(), 1);
    EXPECT_TRUE(c.openHost(working));
    EXPECT_NE(c.shown(), nullptr);
}

void exitsTheCourse(CourseDriver& c, const std::string& loader) {
    EXPECT_EQ(c.h.system().quits, 0);
    c.h.click(c.at(loader + "/loadFailure/messageBtn"));
    EXPECT_EQ(c.h.system().quits, 1);
}

// The host's other tabs and its menu button still work while the message stands.
void otherTabAndMenuWork(CourseDriver& c, int otherTab) {
    EXPECT_TRUE(c.clickTab(otherTab));
    EXPECT_NE(c.shown(), nullptr);
    c.returnToMenu();
    EXPECT_EQ(c.menu().currentFrame(), 1);
    EXPECT_TRUE(c.openHost(support::kDictionaryButton));
}

const Part kParts[] = {
    {"Intro", std::string(course::kIntroModule), kScene + "/loader", "the opening screen",
     [](CourseDriver& c) { c.open(); }, [](CourseDriver& c) { exitsTheCourse(c, kScene + "/loader"); }},
    {"Menu", std::string(course::kMenuModule), kIntro + "/loader", "the unit menu",
     [](CourseDriver& c) {
         c.open();
         c.waitFor(kIntro + "/skip_btn");
         c.h.advance(6);
         c.h.click(c.at(kIntro + "/skip_btn"));
     },
     [](CourseDriver& c) { exitsTheCourse(c, kIntro + "/loader"); }},
    {"UnitTabBar", std::string(course::kUnitTabModule), kMenu + "/loader", "the unit's sections",
     [](CourseDriver& c) {
         ASSERT_TRUE(c.openMenu());
         c.h.click(c.menuButton(2));
     },
     [](CourseDriver& c) {
         c.h.click(c.at(kMenu + "/loader/loadFailure/messageBtn"));
         backToAWorkingMenu(c, support::kStoriesButton);
     }},
    {"StoryTabBar", std::string(course::kStoryTabModule), kMenu + "/loader", "the stories",
     [](CourseDriver& c) {
         ASSERT_TRUE(c.openMenu());
         c.h.click(c.menuButton(support::kStoriesButton));
     },
     [](CourseDriver& c) {
         c.h.click(c.at(kMenu + "/loader/loadFailure/messageBtn"));
         backToAWorkingMenu(c, 2);
     }},
    {"Unit3Review", course::unitSectionPath(3, "review"), kHost + "/loader", "unit 3, Review",
     [](CourseDriver& c) {
         openUnit3(c);
         c.h.click(c.tab(3));
     },
     [](CourseDriver& c) { otherTabAndMenuWork(c, 1); }},
    {"Story2", course::storyPath(2), kHost + "/loader", "story 2",
     [](CourseDriver& c) {
         ASSERT_TRUE(c.openMenu());
         ASSERT_TRUE(c.openHost(support::kStoriesButton));
         c.h.click(c.tab(1));
     },
     [](CourseDriver& c) { otherTabAndMenuWork(c, 0); }},
};

std::string randomBytes() {
    std::mt19937 random(15);
    std::string out(32 * 1024, '\0');
    for (char& ch : out) ch = static_cast<char>(random() & 0xff);
    return out;
}

void writeFile(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

const Spoil kSpoils[] = {
    {"Emptied", [](const fs::path& f, const fs::path&) { writeFile(f, ""); }, "is damaged: the file is empty"},
    {"CutShort", [](const fs::path& f, const fs::path&) { fs::resize_file(f, fs::file_size(f) / 2); },
     "is damaged: line "},
    {"RandomBytes", [](const fs::path& f, const fs::path&) { writeFile(f, randomBytes()); }, "is damaged: "},
    {"Deleted", [](const fs::path& f, const fs::path&) { fs::remove(f); }, "is missing"},
    {"ClassRenamed",
     [](const fs::path& f, const fs::path&) {
         std::ifstream in(f);
         nlohmann::json module = nlohmann::json::parse(in);
         for (auto& [name, symbol] : module["symbols"].items())
             if (symbol.contains("class")) symbol["class"] = symbol["class"].get<std::string>() + "Renamed";
         writeFile(f, module.dump());
     },
     "Renamed\" for this file"},
    {"NamedPipe",
     [](const fs::path& f, const fs::path&) {
         fs::remove(f);
         ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0);
     },
     "is a named pipe, not a regular file"},
    {"LinkLeavingTheFolder",
     [](const fs::path& f, const fs::path& outside) {
         // A well-formed copy of the module, outside: shown, it would pass for the real one.
         fs::copy_file(f, outside);
         fs::remove(f);
         fs::create_symlink(outside, f);
     },
     "is a link that leads outside the application folder"},
};

class BadModuleFile : public testing::TestWithParam<std::tuple<Part, Spoil>> {};

TEST_P(BadModuleFile, NamesTheFileAndLeavesAWayBack) {
    const auto& [part, spoil] = GetParam();
    support::TempAppDir outer;
    const fs::path app = outer.path() / "app";
    support::copyCourseModules(app);
    const std::string file = part.module + ".json";
    spoil.apply(app / file, outer.path() / "outside.json");
    CourseDriver c(app);

    testing::internal::CaptureStderr();
    part.reach(c);
    const std::string panel = part.loader + "/loadFailure";
    const bool shown = c.tickUntil([&] { return c.tryAt(panel) != nullptr; });
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(shown) << "no message at " << panel << "; standard error: " << err;

    // Nothing of the spoilt module shows: the loader has no content, only the message.
    const auto* loader = dynamic_cast<const stage::Loader*>(c.tryAt(part.loader));
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->content(), nullptr);
    const std::string message = textAt(c.at(panel), "message");
    EXPECT_TRUE(message.starts_with("The file " + file + " ")) << message;
    EXPECT_NE(message.find(spoil.says), std::string::npos) << message;
    const Clip& title = *c.at(panel).childAt(0);
    ASSERT_NE(title.text(), nullptr);
    EXPECT_EQ(title.text()->text(), "This part of the course could not be opened: " + part.title + ".");
    EXPECT_NE(err.find("english-course: " + file + " "), std::string::npos) << err;
    EXPECT_NE(err.find(spoil.says), std::string::npos) << err;

    // The course goes on, and the learner has a way back.
    c.h.tick(30);
    EXPECT_EQ(c.h.system().quits, 0);
    part.wayBack(c);
}

std::string caseName(const testing::TestParamInfo<std::tuple<Part, Spoil>>& p) {
    return std::string(std::get<0>(p.param).name) + "_" + std::get<1>(p.param).name;
}

INSTANTIATE_TEST_SUITE_P(Course, BadModuleFile, testing::Combine(testing::ValuesIn(kParts), testing::ValuesIn(kSpoils)),
                         caseName);

// A module that loads but lacks the screen its level hands over to: the intro, the menu and the
// hosts are found by instance name.
const Spoil kScreenRenamed{"ScreenRenamed",
                           [](const fs::path& f, const fs::path&) {
                               std::ifstream in(f);
                               nlohmann::json module = nlohmann::json::parse(in);
                               for (auto& [name, symbol] : module["symbols"].items())
                                   for (auto& child : symbol["children"])
                                       if (child.value("name", "").ends_with("_mc"))
                                           child["name"] = child["name"].get<std::string>() + "Renamed";
                               writeFile(f, module.dump());
                           },
                           "is damaged: it holds no main"};

INSTANTIATE_TEST_SUITE_P(Levels, BadModuleFile,
                         testing::Combine(testing::ValuesIn(std::begin(kParts), std::begin(kParts) + 4),
                                          testing::Values(kScreenRenamed)),
                         caseName);

// The program's first module is opened at once: its failure names the file and the place.
TEST(BadMainModule, NamesTheFileAndTheLine) {
    support::TempAppDir app;
    support::copyCourseModules(app.path());
    std::ifstream in(app.path() / "main.json");
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    bytes += "\nmore";
    writeFile(app.path() / "main.json", bytes);
    const std::string line = std::to_string(std::count(bytes.begin(), bytes.end(), '\n') + 1);
    CourseDriver c(app.path());
    stage::LoadFailure failure;
    testing::internal::CaptureStderr();
    EXPECT_EQ(c.h.stage().openMain(std::string(course::kMainModule), &failure), nullptr);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(failure.kind, stage::LoadFailure::Kind::Damaged);
    EXPECT_EQ(failure.file, "main.json");
    EXPECT_TRUE(failure.reason.starts_with("line " + line + ", column 1: not JSON")) << failure.reason;
    EXPECT_NE(err.find("english-course: main.json is damaged: line " + line + ", column 1: "), std::string::npos)
        << err;
}

}  // namespace
