// The C++ code bound to a clip through its symbol's class name: a page, a screen or a navigator.
#pragma once

#include <string_view>

#include "stage/Clip.h"
#include "stage/Events.h"

namespace stage {

class Script {
public:
    Script() = default;
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;
    virtual ~Script() = default;

    Clip& clip() const { return *clip_; }
    Stage& stage() const { return clip_->stage(); }

    // Runs each time the clip enters a frame: frame 1 when the clip is made (after its first-frame
    // children are set up), and every frame a goto or the playhead brings.
    virtual void onFrame(int frame) { (void)frame; }

protected:
    // Wires a handler owned by this script's clip; wiring the same name again changes nothing.
    void listen(EventDispatcher& on, EventType type, std::string_view name, Handler handler) {
        on.addListener(type, clip(), name, std::move(handler));
    }
    void unlisten(EventDispatcher& on, EventType type, std::string_view name) { on.removeListener(type, clip(), name); }

private:
    friend class Stage;
    Clip* clip_ = nullptr;
};

}  // namespace stage
