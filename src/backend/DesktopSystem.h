// The machine's services for the course: full screen through the window, leaving the program,
// and opening web and mail links with the desktop's opener, started without a shell.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "stage/System.h"

namespace backend {

// Whether an address may be handed to the desktop's opener: an http, https or mailto address
// with no spaces or control characters.
bool isOpenableLink(std::string_view url);

class DesktopSystem final : public stage::System {
public:
    // `setFullScreen` is forwarded to the window; `opener` is the program that opens links.
    explicit DesktopSystem(std::function<void(bool)> fullScreen, std::string opener = "xdg-open");
    ~DesktopSystem() override;

    void setFullScreen(bool on) override;
    void quit() override { quit_ = true; }
    // Starts the opener with the link as its one argument; a link that is not openable is refused,
    // and so is a link whose opener is still starting, so that quick taps open it once.
    void openLink(const std::string& url, const std::string& window) override;

    bool quitRequested() const { return quit_; }
    // Collects openers that have finished, so none is left a zombie.
    void reap();
    std::size_t openersRunning() const { return children_.size(); }

private:
    std::function<void(bool)> fullScreen_;
    std::string opener_;
    bool quit_ = false;
    struct Opener {
        pid_t pid;
        std::string url;
    };
    std::vector<Opener> children_;
};

}  // namespace backend
