// Real X input for the course's window, as a learner's mouse and keyboard make it: pointer moves,
// button presses and releases, drags and key strokes sent through the X server with xdotool; and
// the server's own timestamps of the button presses, read as raw input events.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct _XDisplay;

namespace e2e {

struct PixelPoint {
    int x = 0, y = 0;
};

class XInput {
public:
    // Throws std::runtime_error when the display has no input extension for raw events.
    explicit XInput(std::string display);
    ~XInput();
    XInput(const XInput&) = delete;
    XInput& operator=(const XInput&) = delete;

    void moveTo(PixelPoint p);
    void press(PixelPoint p);
    void release(PixelPoint p);
    void click(PixelPoint p);
    // Presses at the first point, moves through the others and releases at the last.
    void drag(const std::vector<PixelPoint>& path);
    // An X key name ("BackSpace", "a", "space").
    void key(const std::string& name);

    // The X server time (milliseconds, the server's clock) of the next button press not yet
    // taken, waiting up to `timeout` for it.
    std::optional<std::uint32_t> nextPressTime(std::chrono::milliseconds timeout);
    // Drops the presses seen so far.
    void forgetPresses();

private:
    // The xdotool commands that move the pointer to `p`; none when it is there already.
    std::vector<std::string> at(PixelPoint p);
    void xdotool(std::vector<std::string> args);
    void readEvents();

    std::string display_;
    _XDisplay* x_ = nullptr;
    int opcode_ = 0;
    std::vector<std::uint32_t> presses_;
};

}  // namespace e2e
