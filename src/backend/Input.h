// SDL's mouse, keyboard and text events turned into the stage's input, in stage coordinates. The
// pointer is captured while the left button is held, so that a release outside the window still
// arrives; a pointer lost to another window ends a press or a drag as a release would.
#pragma once

#include <SDL.h>

#include <functional>

#include "stage/Geometry.h"
#include "stage/Stage.h"

namespace backend {

class Input {
public:
    // Holds the pointer to the window (true) or lets it go (false).
    using Capture = std::function<void(bool)>;
    // From window pixels to stage coordinates.
    using ToStage = std::function<stage::Point(stage::Point)>;

    explicit Input(Capture capture = captureWithSdl);

    // Hands one SDL event to the stage; whether it moved the pointer or changed what a press
    // holds, so that the cursor may have to change. Events of other kinds are left alone.
    bool handle(const SDL_Event& event, stage::Stage& stage, const ToStage& toStage);
    bool captured() const { return captured_; }

    static void captureWithSdl(bool on) { SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE); }

private:
    void capture(bool on);

    Capture capture_;
    bool captured_ = false;
};

}  // namespace backend
