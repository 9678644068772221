// A system interface for tests that records full-screen switches, quits and opened links.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "stage/System.h"

namespace support {

class RecordingSystem final : public stage::System {
public:
    void setFullScreen(bool on) override { fullScreen.push_back(on); }
    void quit() override { ++quits; }
    void openLink(const std::string& url, const std::string& window) override { links.emplace_back(url, window); }

    std::vector<bool> fullScreen;
    int quits = 0;
    std::vector<std::pair<std::string, std::string>> links;  // address, window name
};

}  // namespace support
