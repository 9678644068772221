/*
 * Warps the pointer over one Xlib connection held for the object's lifetime.
 */
#include "XPointer.h"

#include <X11/Xlib.h>

namespace bench {

XPointer::XPointer() : display_(XOpenDisplay(nullptr)) {}

XPointer::~XPointer() {
    if (display_) XCloseDisplay(display_);
}

void XPointer::moveTo(int x, int y) {
    if (!display_) return;
    XWarpPointer(display_, None, DefaultRootWindow(display_), 0, 0, 0, 0, x, y);
    // Xlib buffers requests; unflushed, the warp could sit unsent.
    XFlush(display_);
}

}  // namespace bench
