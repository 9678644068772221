// The unit menu, the course's home screen: ten unit buttons with their numbers and titles, and
// the stories, dictionary and exit buttons. A click loads the chosen host and hands over to it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "shell/Level.h"
#include "stage/ClipRef.h"
#include "stage/Loader.h"

namespace shell {

class U1menu final : public Level {
public:
    void onFrame(int frame) override;
    void init() override;
    void over(stage::Event& e);
    void out(stage::Event& e);
    void onUnitNvagation(stage::Event& e);
    void mediaLoaded(stage::Event& e);

    std::vector<std::string> unitTitle;
    int unitNum = 13;
    int counter = 1;
    stage::ClipRef currentClicked;
    int currentClickedNum = 0;
    int currentUnit = 0;
    std::shared_ptr<stage::Loader> loader;
};

}  // namespace shell
