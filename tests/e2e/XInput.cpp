/*
 * Sends each pointer or key action by running xdotool to its end, and listens on an X connection
 * of its own for raw button presses. An action that has a position starts its argument list with
 * the move from at(), so move and button go out in one run. Press times queue in presses_, filled
 * by readEvents() and handed out oldest first by nextPressTime(). Events are selected in the
 * constructor, so earlier presses are not reported.
 */
#include "e2e/XInput.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <poll.h>

#include <stdexcept>

#include "e2e/ChildProcess.h"

namespace e2e {

namespace {
void append(std::vector<std::string>& to, const std::vector<std::string>& more) {
    to.insert(to.end(), more.begin(), more.end());
}
}  // namespace

std::vector<std::string> XInput::at(PixelPoint p) {
    // "--sync" waits until the pointer has moved, so it is left out where it stands there already.
    Window root = 0, child = 0;
    int x = 0, y = 0, wx = 0, wy = 0;
    unsigned int buttons = 0;
    if (XQueryPointer(x_, DefaultRootWindow(x_), &root, &child, &x, &y, &wx, &wy, &buttons) && x == p.x && y == p.y)
        return {};
    return {"mousemove", "--sync", std::to_string(p.x), std::to_string(p.y)};
}

XInput::XInput(std::string display) : display_(std::move(display)) {
    x_ = XOpenDisplay(display_.c_str());
    if (!x_) throw std::runtime_error("XInput: cannot connect to " + display_);
    int event = 0, error = 0, major = 2, minor = 2;
    // opcode_ receives the extension's major opcode, by which readEvents() recognises its events.
    if (!XQueryExtension(x_, "XInputExtension", &opcode_, &event, &error) ||
        XIQueryVersion(x_, &major, &minor) != Success)
        throw std::runtime_error("XInput: the X server has no XInput 2");
    // Raw events reach the root window whoever holds the pointer, stamped with the server's time.
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawButtonPress);
    XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
    XISelectEvents(x_, DefaultRootWindow(x_), &mask, 1);
    // Waits until the server has handled the selection. xdotool uses another connection, so
    // without this a press sent right after construction could be processed first and missed.
    XSync(x_, False);
}

XInput::~XInput() {
    if (x_) XCloseDisplay(x_);
}

// Takes at least one argument, since the error message names the first command as args[1] once
// "xdotool" stands in front.
void XInput::xdotool(std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    ChildProcess::Options options;
    options.env["DISPLAY"] = display_;
    const auto status = runToEnd(args, options);
    if (!status || *status != 0) throw std::runtime_error("xdotool " + args[1] + " failed");
}

void XInput::moveTo(PixelPoint p) {
    if (auto args = at(p); !args.empty()) xdotool(args);
}

void XInput::press(PixelPoint p) {
    auto args = at(p);
    append(args, {"mousedown", "1"});
    xdotool(args);
}

void XInput::release(PixelPoint p) {
    auto args = at(p);
    append(args, {"mouseup", "1"});
    xdotool(args);
}

void XInput::click(PixelPoint p) {
    auto args = at(p);
    append(args, {"click", "1"});
    xdotool(args);
}

void XInput::drag(const std::vector<PixelPoint>& path) {
    if (path.empty()) return;
    auto args = at(path.front());
    // The whole drag is one xdotool run. A path of a single point becomes a press and a release in
    // place.
    append(args, {"mousedown", "1"});
    // Each point differs from the one before, so every move waits until the pointer got there.
    for (std::size_t i = 1; i < path.size(); ++i)
        if (path[i].x != path[i - 1].x || path[i].y != path[i - 1].y)
            append(args, {"mousemove", "--sync", std::to_string(path[i].x), std::to_string(path[i].y)});
    append(args, {"mouseup", "1"});
    xdotool(args);
}

void XInput::key(const std::string& name) { xdotool({"key", name}); }

void XInput::readEvents() {
    while (XPending(x_)) {
        XEvent e;
        XNextEvent(x_, &e);
        XGenericEventCookie* cookie = &e.xcookie;
        // The tests run in this order so that XGetEventData fetches data only for this extension's
        // events; what it fetched must be given back with XFreeEventData below.
        if (cookie->type != GenericEvent || cookie->extension != opcode_ || !XGetEventData(x_, cookie)) continue;
        if (cookie->evtype == XI_RawButtonPress) {
            const auto* raw = static_cast<const XIRawEvent*>(cookie->data);
            // For a raw button event, detail is the button number, so other buttons and the wheel
            // leave no entry.
            if (raw->detail == 1) presses_.push_back(static_cast<std::uint32_t>(raw->time));
        }
        XFreeEventData(x_, cookie);
    }
}

std::optional<std::uint32_t> XInput::nextPressTime(std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // The queue is read before polling because Xlib may already have taken events off the
        // socket, and poll() would then sleep although a press is waiting.
        readEvents();
        if (!presses_.empty()) {
            const std::uint32_t t = presses_.front();
            presses_.erase(presses_.begin());
            return t;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
        if (left <= 0) return std::nullopt;
        pollfd p{ConnectionNumber(x_), POLLIN, 0};
        // The result is not needed: after data, timeout or error the loop reads again and checks
        // the time left.
        poll(&p, 1, static_cast<int>(left));
    }
}

void XInput::forgetPresses() {
    // Presses that have arrived but are still unread must be taken in first, or they would turn up
    // in the next nextPressTime().
    readEvents();
    presses_.clear();
}

}  // namespace e2e
