// The whole course opened as the program opens it, for the shell's tests: the learner's way from
// start-up through the intro and the unit menu into a host and its tabs, and what each screen shows.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "course/ModuleTree.h"
#include "course/Screens.h"
#include "stage/Clip.h"
#include "stage/Loader.h"
#include "support/Harness.h"

namespace support {

// Paths of the screens, from the main movie's root clip.
inline const std::string& kScene = course::kSceneScreen;
inline const std::string& kIntro = course::kIntroScreen;
inline const std::string& kMenu = course::kMenuScreen;
inline const std::string& kHost = course::kHostScreen;

// The menu buttons after the ten units.
inline constexpr int kStoriesButton = course::kUnits;         // btnUnit10
inline constexpr int kDictionaryButton = course::kUnits + 1;  // btnUnit11
inline constexpr int kExitButton = course::kUnits + 2;        // btnUnit12

// What lives in the course at one moment: every clip on the display tree with its listeners, the
// tweens, the delayed calls and the sounds playing.
struct Census {
    std::size_t clips = 0, listeners = 0, tweens = 0, calls = 0, playing = 0;
};

class CourseDriver {
public:
    explicit CourseDriver(const std::filesystem::path& appDir = courseAppDir());
    CourseDriver(const std::filesystem::path& appDir, stage::AudioDevice& device);
    CourseDriver(const std::filesystem::path& appDir, stage::System& system);

    // Opens the main movie; the preloader loads the intro from the next tick on. Throws when the
    // main module does not open.
    void open();
    // Opens the course and goes through the intro's start button, once it has sprung into view,
    // to the unit menu. False when the menu does not show.
    bool openMenu();
    // Clicks a menu button and waits until its host shows its first module.
    bool openHost(int button);
    // Clicks a tab of the host and waits until the host shows a module.
    bool clickTab(int index);
    void returnToMenu();

    // A clip by its path from the main movie's root; null when there is none.
    stage::Clip* tryAt(std::string_view path) const;
    // The same, failing the test and throwing when there is none.
    stage::Clip& at(std::string_view path) const;
    stage::Clip& menu() const { return at(kMenu); }
    stage::Clip& menuButton(int index) const;
    stage::Clip& host() const { return at(kHost); }
    stage::Clip& tab(int index) const;
    // The root of the module the host shows; null while it loads.
    stage::Clip* shown() const;
    // A child of that root, failing the test and throwing when there is none.
    stage::Clip& shownChild(std::string_view name) const;
    // The page navigator of the section module shown.
    stage::Clip& navigator() const { return shownChild("container_mc"); }

    // Ticks until `done` holds, for ten seconds at the most; whether it holds.
    bool tickUntil(const std::function<bool()>& done);
    // Ticks until the path leads to a clip, which it returns; fails the test as `at` does.
    stage::Clip& waitFor(std::string_view path);

    // Files of the voices started from `mark` on that were heard: still playing, or stopped after
    // they had moved on. A voice stopped the moment it started was never heard.
    std::vector<std::string> heardSince(std::size_t mark);
    Census census();

    Harness h;

private:
    stage::Clip* root_ = nullptr;
};

// A copy of the course's folder, for tests that spoil one of its files.
void copyCourse(const TempAppDir& app);
// A copy of the course's module files only (no recordings), at `to`.
void copyCourseModules(const std::filesystem::path& to);

// The text of the field at the path inside `in`, or a marker that says there is none.
std::string textAt(const stage::Clip& in, std::string_view path);
// A level's loader, its child of the loaders' name; null when there is none or it is no loader.
const stage::Loader* loaderChild(const stage::Clip& level);
std::size_t loaderChildren(const stage::Clip& level);

// A recording of a unit: unitSound(3, "review/add2.mp3").
std::string unitSound(int unit, std::string_view file);

}  // namespace support
