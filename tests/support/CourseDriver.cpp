/*
 * Walks through the whole course in a Harness, clicking the clips a learner would click and
 * ticking until the next screen can be found. Opening the main movie stores its root clip, and
 * lookups by path start there, so open or openMenu has to come first; before that tryAt gives
 * null. A wait gives up after a fixed number of ticks and says so in its result, whereas a
 * required clip that is missing fails the test and throws.
 */
#include "support/CourseDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "app/CoursePages.h"
#include "stage/Stage.h"

namespace support {

namespace {

constexpr int kMaxTicks = 10 * stage::Stage::kFrameRate;

void countTree(const stage::Clip& c, Census& n) {
    ++n.clips;
    n.listeners += c.listenerCount();
    for (const auto& child : c.children()) countTree(*child, n);
}

}  // namespace

CourseDriver::CourseDriver(const std::filesystem::path& appDir) : h(appDir) {
    app::registerCoursePages(h.stage().classes());
}

CourseDriver::CourseDriver(const std::filesystem::path& appDir, stage::AudioDevice& device) : h(appDir, device) {
    app::registerCoursePages(h.stage().classes());
}

CourseDriver::CourseDriver(const std::filesystem::path& appDir, stage::System& system) : h(appDir, system) {
    app::registerCoursePages(h.stage().classes());
}

void CourseDriver::open() {
    root_ = h.openMain(std::string(course::kMainModule));
    if (!root_) throw std::runtime_error("the main module did not open");
}

bool CourseDriver::openMenu() {
    open();
    const std::string skip = kIntro + "/skip_btn";
    if (!tickUntil([&] { return tryAt(skip) != nullptr; })) return false;
    // The start button springs into view at the end of the intro's chain.
    h.advance(6);
    h.click(at(skip));
    return tickUntil([&] { return tryAt(kMenu) != nullptr; });
}

bool CourseDriver::openHost(int button) {
    h.click(menuButton(button));
    return tickUntil([&] { return shown() != nullptr; });
}

bool CourseDriver::clickTab(int index) {
    h.click(tab(index));
    return tickUntil([&] { return shown() != nullptr; });
}

void CourseDriver::returnToMenu() { h.click(at(kHost + "/returnBtn")); }

stage::Clip* CourseDriver::tryAt(std::string_view path) const { return root_ ? root_->find(path) : nullptr; }

stage::Clip& CourseDriver::at(std::string_view path) const {
    stage::Clip* c = tryAt(path);
    if (!c) {
        // ADD_FAILURE only records the failure; the throw is what stops the caller from going on
        // with a null clip.
        ADD_FAILURE() << "no clip at " << path;
        throw std::runtime_error("no clip at " + std::string(path));
    }
    return *c;
}

stage::Clip& CourseDriver::menuButton(int index) const { return at(kMenu + "/btnUnit" + std::to_string(index)); }

stage::Clip& CourseDriver::tab(int index) const { return at(kHost + "/btnTab" + std::to_string(index)); }

// Null when there is no host on the scene, no loader in it, or a loader without content yet.
stage::Clip* CourseDriver::shown() const {
    const stage::Clip* bar = tryAt(kHost);
    const stage::Loader* loader = bar ? loaderChild(*bar) : nullptr;
    return loader ? loader->content() : nullptr;
}

stage::Clip& CourseDriver::shownChild(std::string_view name) const {
    stage::Clip* c = shown() ? shown()->child(name) : nullptr;
    if (!c) {
        ADD_FAILURE() << "no " << name << " in " << describe(shown());
        throw std::runtime_error("no " + std::string(name));
    }
    return *c;
}

bool CourseDriver::tickUntil(const std::function<bool()>& done) {
    // The condition is tested before each tick, so one that already holds costs no tick. It is
    // called once more on return and therefore has to be free of side effects.
    for (int i = 0; i < kMaxTicks && !done(); ++i) h.tick();
    return done();
}

stage::Clip& CourseDriver::waitFor(std::string_view path) {
    tickUntil([&] { return tryAt(path) != nullptr; });
    return at(path);
}

std::vector<std::string> CourseDriver::heardSince(std::size_t mark) {
    std::vector<std::string> out;
    const auto& voices = h.audio().voices();
    // `mark` is an index into the voices. A voice still running counts even if it has not moved;
    // an ended one counts only past its start: stopped at 300 ms after starting at 300 it is left
    // out, stopped at 450 it is listed.
    for (std::size_t i = mark; i < voices.size(); ++i)
        if (!(voices[i].stopped || voices[i].finished) || voices[i].positionMs > voices[i].startMs)
            out.push_back(voices[i].file);
    return out;
}

Census CourseDriver::census() {
    Census n;
    countTree(h.stage(), n);
    n.tweens = h.stage().tweens().count();
    n.calls = h.stage().tweens().pendingCalls();
    n.playing = h.playing().size();
    return n;
}

void copyCourse(const TempAppDir& app) {
    // Merges into the existing folder; without overwrite_existing a file already there would make
    // the copy throw.
    std::filesystem::copy(courseAppDir(), app.path(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

void copyCourseModules(const std::filesystem::path& to) {
    const auto from = courseAppDir();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(from)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        // The relative path keeps the folder layout below `to`. The copy has no overwrite option,
        // so it throws if the file is already there.
        const auto target = to / std::filesystem::relative(entry.path(), from);
        std::filesystem::create_directories(target.parent_path());
        std::filesystem::copy_file(entry.path(), target);
    }
}

std::string textAt(const stage::Clip& in, std::string_view path) {
    const stage::Clip* c = in.find(path);
    return c && c->text() ? c->text()->text() : "<no text field at " + std::string(path) + ">";
}

const stage::Loader* loaderChild(const stage::Clip& level) {
    return dynamic_cast<const stage::Loader*>(level.child(course::kLoaderName));
}

std::size_t loaderChildren(const stage::Clip& level) {
    // Counts by type and not by name, so a second loader is noticed whatever it is called.
    return static_cast<std::size_t>(std::count_if(level.children().begin(), level.children().end(), [](const auto& c) {
        return dynamic_cast<const stage::Loader*>(c.get()) != nullptr;
    }));
}

std::string unitSound(int unit, std::string_view file) {
    return "contents/mainScenes/units/unit" + std::to_string(unit) + "/sounds/" + std::string(file);
}

}  // namespace support
