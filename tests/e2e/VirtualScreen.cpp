/*
 * Runs Xvfb as a child process, learns its display number through a pipe and holds one Xlib
 * connection, over which the root window is copied into 0xRRGGBB pixels. The constructor's steps
 * depend on each other: pipe, child, number, connection, and a failure at one of them throws.
 * Screenshots use the connection it leaves in x_. The destructor body closes that connection
 * before the members go, so the client side ends before server_ is destroyed.
 */
#include "e2e/VirtualScreen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>

namespace e2e {

namespace {

// Reads the display number that Xvfb writes to the pipe once it is ready.
std::string readDisplayNumber(int fd, std::chrono::milliseconds timeout) {
    std::string text;
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (text.find('\n') == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
        if (left <= 0) break;
        pollfd p{fd, POLLIN, 0};
        // Zero means the time ran out, a negative result an error. Either way the text has no
        // newline yet, so the caller gets an empty string and not half a number, such as "1" of
        // "12".
        if (poll(&p, 1, static_cast<int>(left)) <= 0) break;
        char buffer[32];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    const auto end = text.find('\n');
    return end == std::string::npos ? std::string() : text.substr(0, end);
}

// Index of the lowest set bit: 0xff00 gives 8. A zero mask gives 0, where the loop would otherwise
// not end.
int shiftOf(unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1)) mask >>= 1, ++shift;
    return shift;
}

}  // namespace

VirtualScreen::VirtualScreen(int width, int height) : width_(width), height_(height) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("VirtualScreen: no pipe");
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    ChildProcess::Options options;
    options.inheritFd = fds[1];
    try {
        // -displayfd: Xvfb takes the first free display number and writes it here when it is ready,
        // so parallel tests never race for a number.
        server_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten",
                                     "tcp", "-noreset"},
            options);
    } catch (...) {
        close(fds[0]);
        close(fds[1]);
        throw;
    }
    // With the parent's copy of the write end closed, read() reports end of file when Xvfb dies
    // early, so the wait need not last the full 30 seconds.
    close(fds[1]);
    const std::string number = readDisplayNumber(fds[0], std::chrono::seconds(30));
    close(fds[0]);
    if (number.empty()) throw std::runtime_error("VirtualScreen: Xvfb did not start");
    display_ = ":" + number;
    x_ = XOpenDisplay(display_.c_str());
    // A throw here skips the destructor, but server_ is already built and is destroyed with the
    // other members.
    if (!x_) throw std::runtime_error("VirtualScreen: cannot connect to " + display_);
}

VirtualScreen::~VirtualScreen() {
    if (x_) XCloseDisplay(x_);
}

Screenshot VirtualScreen::screenshot() const {
    Screenshot shot;
    XImage* image = XGetImage(x_, DefaultRootWindow(x_), 0, 0, static_cast<unsigned>(width_),
                              static_cast<unsigned>(height_), AllPlanes, ZPixmap);
    if (!image) throw std::runtime_error("VirtualScreen: cannot read the screen");
    shot.width = image->width;
    shot.height = image->height;
    shot.pixels.resize(static_cast<std::size_t>(shot.width) * shot.height);
    const int rs = shiftOf(image->red_mask), gs = shiftOf(image->green_mask), bs = shiftOf(image->blue_mask);
    // In this layout a row is copied as 32-bit words with the top byte masked off; other layouts
    // take the slower XGetPixel path.
    const bool plain = image->bits_per_pixel == 32 && image->red_mask == 0xff0000 && image->green_mask == 0xff00 &&
                       image->blue_mask == 0xff && image->byte_order == LSBFirst;
    for (int y = 0; y < shot.height; ++y) {
        std::uint32_t* out = &shot.pixels[static_cast<std::size_t>(y) * shot.width];
        if (plain) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(image->data + y * image->bytes_per_line);
            for (int x = 0; x < shot.width; ++x) out[x] = row[x] & 0xffffff;
            continue;
        }
        for (int x = 0; x < shot.width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            // Each channel is moved from its mask to its place: with red_mask 0xff and blue_mask
            // 0xff0000, 0x332211 becomes 0x112233.
            out[x] = static_cast<std::uint32_t>(((p & image->red_mask) >> rs) << 16 |
                                                ((p & image->green_mask) >> gs) << 8 | ((p & image->blue_mask) >> bs));
        }
    }
    XDestroyImage(image);
    return shot;
}

}  // namespace e2e
