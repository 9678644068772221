// The headless course for tests: a stage with a hand-driven clock, a recording audio device and
// system, the application folder, and helpers that act as a learner does, through real hit testing.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/ModuleWriter.h"
#include "stage/Loader.h"
#include "stage/Stage.h"
#include "support/RecordingAudioDevice.h"
#include "support/RecordingSystem.h"

namespace support {

// The folder the content builder writes the course into.
std::filesystem::path courseAppDir();
// Small files kept with the tests (a short MP3).
std::filesystem::path testDataDir();

class Harness {
public:
    explicit Harness(std::filesystem::path appDir = courseAppDir());
    // Plays through another audio device (the real one, on SDL's dummy driver); audio() then
    // records nothing.
    Harness(std::filesystem::path appDir, stage::AudioDevice& device);
    // Asks another system for links, full screen and quitting (the desktop's); system() then
    // records nothing.
    Harness(std::filesystem::path appDir, stage::System& system);
    ~Harness();

    stage::Stage& stage() { return *stage_; }
    RecordingAudioDevice& audio() { return audio_; }
    RecordingSystem& system() { return system_; }
    const std::filesystem::path& appDir() const { return appDir_; }

    // --- clock ---
    void tick(int n = 1);
    void advance(double seconds);

    // --- modules ---
    // Opens the program's first module at once, as the program does at start.
    stage::Clip* openMain(const std::string& modulePath);
    // Loads a module into a new loader on the stage and ticks until it completes; fails the test
    // if it does not within `maxTicks`.
    stage::Loader& load(const std::string& modulePath, int maxTicks = 600);

    // --- finding controls ---
    // A clip by its path of instance names from the stage, through loaders ("loader/mainMenu_mc/btnUnit2").
    // Fails the test and throws when there is none.
    stage::Clip& find(std::string_view path);
    stage::Clip* tryFind(std::string_view path);
    // A stage point where a mouse event goes to `clip` (or to a clip inside it, whose events bubble
    // up to it). Fails the test, naming what is hit instead, when the clip cannot be reached.
    stage::Point aim(stage::Clip& clip);

    // --- the learner's mouse and keyboard ---
    void press(std::string_view path);
    void release(std::string_view path);
    void click(std::string_view path);
    void press(stage::Clip& clip);
    void release(stage::Clip& clip);
    void click(stage::Clip& clip);
    void pressAt(stage::Point p);
    void releaseAt(stage::Point p);
    void moveTo(stage::Point p);
    // Presses on the clip, moves the pointer by (dx, dy) in steps and releases there.
    void drag(stage::Clip& clip, double dx, double dy, int steps = 4);
    // Presses on a visible point of the item (failing as `aim` does), moves the pointer in steps
    // so that the item, keeping its grab offset, ends with the centre of its bounds on the centre
    // of the target's, and releases there. Fails the test and throws, pressing nothing, when that
    // release point lies off the stage.
    void dragOnto(stage::Clip& item, stage::Clip& target, int steps = 4);
    void dragOnto(std::string_view itemPath, std::string_view targetPath, int steps = 4);
    void type(std::string_view text);

    // --- sound ---
    std::vector<std::string> playing() const { return audio_.playing(); }
    const std::vector<std::string>& opened() const { return audio_.opened(); }

private:
    // Presses at `from`, moves by (dx, dy) in steps, a tick after each, and releases there.
    void dragFrom(stage::Point from, double dx, double dy, int steps);

    std::filesystem::path appDir_;
    RecordingAudioDevice audio_;
    RecordingSystem system_;
    std::shared_ptr<stage::Stage> stage_;
    std::vector<std::shared_ptr<stage::Loader>> loaders_;
};

// Where the clip stands and what it is, for failure messages: "stage/loader/…/btnUnit2".
std::string describe(const stage::Clip* clip);

// The centre of the clip's bounds, in stage coordinates. Fails the test and throws when the clip
// has no artwork.
stage::Point boundsCentre(const stage::Clip& clip);

// A temporary application folder that tests fill with module files of their own.
class TempAppDir {
public:
    TempAppDir();
    ~TempAppDir();
    TempAppDir(const TempAppDir&) = delete;
    TempAppDir& operator=(const TempAppDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Writes `bytes` at the relative path, making folders as needed.
    void write(const std::string& relative, std::string_view bytes) const;
    // Writes a module file at its own path.
    void write(const content::ModuleFile& module) const { module.write(path_); }
    // Copies a file kept with the tests to the relative path.
    void copy(const std::string& testDataFile, const std::string& relative) const;

private:
    std::filesystem::path path_;
};

}  // namespace support
