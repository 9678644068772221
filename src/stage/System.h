// What the course asks of the machine beyond drawing and sound: full screen, leaving, and opening
// a web or mail link. The backend implements it; tests record the calls.
#pragma once

#include <string>

namespace stage {

class System {
public:
    virtual ~System() = default;
    virtual void setFullScreen(bool on) = 0;
    virtual void quit() = 0;
    // `window` is "_blank" for a new browser window, empty for a mail link.
    virtual void openLink(const std::string& url, const std::string& window) = 0;
};

// Does nothing; for a stage that runs without a machine around it.
class NullSystem final : public System {
public:
    void setFullScreen(bool) override {}
    void quit() override {}
    void openLink(const std::string&, const std::string&) override {}
};

}  // namespace stage
