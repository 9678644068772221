// The X server's pointer, moved from a connection of its own: the window under it gets the motion
// events a real mouse gives.
#pragma once

struct _XDisplay;

namespace bench {

class XPointer {
public:
    // Opens the display of $DISPLAY; without one, `open()` is false and moves do nothing.
    XPointer();
    ~XPointer();
    XPointer(const XPointer&) = delete;
    XPointer& operator=(const XPointer&) = delete;

    bool open() const { return display_ != nullptr; }
    // To a point of the screen, in pixels.
    void moveTo(int x, int y);

private:
    _XDisplay* display_ = nullptr;
};

}  // namespace bench
