// The demonstration screen: its button plays a recording, shows the second frame and springs the
// star. It stands in for the course until the main movie exists.
#pragma once

#include "stage/ClassRegistry.h"
#include "stage/Script.h"

namespace shell {

class DemoScreen : public stage::Script {
public:
    static constexpr const char* kModule = "demo";
    static constexpr const char* kSound = "sounds/demo/hello.mp3";

    void onFrame(int frame) override;

private:
    void onPlay(stage::Event& e);
};

void registerDemo(stage::ClassRegistry& classes);

}  // namespace shell
