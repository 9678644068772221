// A level of the load chain (intro, unit menu, hosts): the level above hands over by calling
// `init` on a named clip of the module it loaded.
#pragma once

#include <memory>
#include <string>

#include "stage/Loader.h"
#include "stage/Script.h"

namespace shell {

class Level : public stage::Script {
public:
    virtual void init() = 0;
};

// The `init` of the level script on `clip`, if it has one; how every hand-over is made. False
// when there is none to hand over to.
inline bool handOver(stage::Clip* clip) {
    auto* level = clip ? clip->script<Level>() : nullptr;
    if (level) level->init();
    return level != nullptr;
}

// Ends the level's loader, if any, with what it shows and plays, and puts a fresh, empty one
// named "loader" on top of the level's children.
void replaceLoader(stage::Clip& level, std::shared_ptr<stage::Loader>& loader);

// The whole stage, in `clip`'s coordinates: where a screen's failure message is centred.
stage::Rect stageArea(const stage::Clip& clip);

}  // namespace shell
