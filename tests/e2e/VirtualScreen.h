// An X server of a test's own: Xvfb at a chosen size on a display number it picks itself, and
// its framebuffer read back as screenshots.
#pragma once

#include <memory>
#include <string>

#include "e2e/ChildProcess.h"
#include "e2e/Screenshot.h"

struct _XDisplay;

namespace e2e {

class VirtualScreen {
public:
    // Starts Xvfb and connects to it. Throws std::runtime_error when it does not come up.
    VirtualScreen(int width, int height);
    ~VirtualScreen();
    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;

    // ":3", for DISPLAY.
    const std::string& display() const { return display_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // The whole screen as its framebuffer holds it now (the pointer is not part of it).
    Screenshot screenshot() const;
    _XDisplay* connection() const { return x_; }
    // Whether the server still runs.
    bool running() { return !server_->ended(); }

private:
    int width_, height_;
    std::string display_;
    std::unique_ptr<ChildProcess> server_;
    _XDisplay* x_ = nullptr;
};

}  // namespace e2e
