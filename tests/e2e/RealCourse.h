// The course program in a real window under an X server of its own, driven by real X input, beside
// the same course run headless (the reference): each action is aimed at a control the reference
// finds by name, sent to the window as X input at the screen point the stage maps to, and given to
// the reference at the stage point that pixel maps back to. Screenshots are then checked against
// the reference drawn at the screen's size.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "backend/Renderer.h"
#include "e2e/ChildProcess.h"
#include "e2e/CourseProgram.h"
#include "e2e/DiskAudio.h"
#include "e2e/Letterbox.h"
#include "e2e/Screenshot.h"
#include "e2e/VirtualScreen.h"
#include "e2e/XInput.h"
#include "support/CourseDriver.h"

namespace e2e {

// How long the real program may take to show what the reference shows: generous, since the
// sanitizer build runs on a shared machine. Only a failure waits this long.
inline constexpr std::chrono::seconds kShowTimeout{60};

// The stage as the renderer draws it on a width × height screen.
Screenshot drawnAt(stage::Stage& stage, int width, int height, backend::Renderer& renderer);

class RealCourse {
public:
    // Starts the X server and the program (the application folder's english-course, its sound
    // going to a file), and opens the reference course.
    RealCourse(int width, int height);
    ~RealCourse();

    VirtualScreen& screen() { return *screen_; }
    XInput& input() { return *input_; }
    const DiskAudio& audio() const { return audio_; }
    ChildProcess& program() { return *program_; }
    support::CourseDriver& reference() { return reference_; }
    const Letterbox& letterbox() const { return box_; }
    // Where pictures of a failure are saved.
    const std::filesystem::path& folder() const { return folder_; }

    // --- the learner's actions, on a control found by its path from the main movie's root ---
    void click(std::string_view path);
    void press(std::string_view path);
    void release(std::string_view path);
    // Drags the item until its bounds are centred on the target's, in a few steps.
    void dragOnto(std::string_view item, std::string_view target, int steps = 6);
    // The reference's clock runs on by `seconds`, as the program's runs on its own.
    void settle(double seconds = 8);

    // The control's area on the screen.
    PixelRect area(std::string_view path);
    PixelRect area(const stage::Clip& clip);

    // --- what is shown ---
    Screenshot shot() const { return screen_->screenshot(); }
    Screenshot referenceShot();
    // Waits until the real screen shows every listed clip as the reference draws it now. On
    // failure records a test failure, saves both pictures in folder() and returns false.
    bool waitUntilShown(const std::vector<std::string>& paths, const std::string& what);
    bool waitUntilShown(const std::vector<const stage::Clip*>& clips, const std::string& what);

    // Whether the program's log holds a sanitizer report.
    bool sanitizerReported() const;

private:
    PixelPoint pixelFor(stage::Point p) const { return box_.toScreen(p); }
    // The stage point the program reads for the pixel of an aimed point.
    stage::Point mirrored(stage::Point p) const { return box_.toStage(box_.toScreen(p)); }

    Letterbox box_;
    std::filesystem::path folder_;
    std::unique_ptr<VirtualScreen> screen_;
    std::unique_ptr<XInput> input_;
    DiskAudio audio_;
    std::unique_ptr<ChildProcess> program_;
    support::CourseDriver reference_;
    backend::Renderer renderer_{1};
};

}  // namespace e2e
