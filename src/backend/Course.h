// The running course: window, renderer, audio and system services around the one stage, and the
// loop that feeds it input, ticks it 60 times a second from real time while something is due,
// draws what changed at most once per display refresh, and otherwise sleeps until input arrives.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "backend/DesktopSystem.h"
#include "backend/FramePacer.h"
#include "backend/QuitSignals.h"
#include "backend/Renderer.h"
#include "backend/SdlAudioDevice.h"
#include "backend/Window.h"
#include "stage/Stage.h"

namespace backend {

class Course {
public:
    explicit Course(std::filesystem::path appDir);
    ~Course();

    stage::Stage& stage() { return *stage_; }
    Window& window() { return window_; }
    Renderer& renderer() { return renderer_; }
    // Opens the first module; false if it cannot be loaded.
    bool open(const std::string& modulePath);
    // Runs until the window closes or the course quits.
    void run();
    // One pass of the loop: waits for input until the next tick that has something to do or the
    // next refresh a changed frame waits for (with nothing due, for input alone), handles the
    // input, runs the ticks that are due and draws what changed, unless a frame was drawn in this
    // refresh already. False once the course should end.
    bool step();
    // Frames drawn so far, for checks that nothing is drawn while nothing changes.
    std::uint64_t framesDrawn() const { return drawn_; }
    // Passes of the loop so far: how often it woke.
    std::uint64_t passes() const { return passes_; }
    // Real time spent drawing and handing over the frames drawn so far, in seconds.
    double drawingSeconds() const { return drawing_; }

private:
    // Before every thread starts, so that all of them leave the quit signals to it.
    QuitSignals quitSignals_;
    // The window comes next, as the system service forwards full screen to it.
    Window window_;
    Renderer renderer_;
    SdlAudioDevice audio_;
    DesktopSystem system_;
    std::shared_ptr<stage::Stage> stage_;
    std::uint64_t start_ = 0;
    FramePacer pacer_;
    std::uint64_t drawn_ = 0;
    std::uint64_t passes_ = 0;
    double drawing_ = 0;
    bool closed_ = false;

    double seconds() const;
    // Hands a batch of input to the stage, beginning with `first`.
    void handleEvents(const SDL_Event& first);
};

// The folder the running executable lies in: the application folder.
std::filesystem::path executableFolder();

}  // namespace backend
