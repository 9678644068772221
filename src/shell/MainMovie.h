// The main movie's root: stops on its frame and puts the course full screen.
#pragma once

#include "stage/Script.h"

namespace shell {

class MainMovie final : public stage::Script {
public:
    void onFrame(int frame) override;
};

}  // namespace shell
