#include "backend/Input.h"

#include <utility>

namespace backend {

Input::Input(Capture capture) : capture_(std::move(capture)) {}

void Input::capture(bool on) {
    // The callback runs only on a change, so a release after a lost pointer does not let go twice.
    if (on == captured_) return;
    captured_ = on;
    if (capture_) capture_(on);
}

namespace {
// The window no longer gets the pointer: it lost the focus, the pointer left, or it was hidden
// or minimised, which brings neither of those everywhere.
bool endsThePointer(Uint8 windowEvent) {
    return windowEvent == SDL_WINDOWEVENT_FOCUS_LOST || windowEvent == SDL_WINDOWEVENT_LEAVE ||
           windowEvent == SDL_WINDOWEVENT_HIDDEN || windowEvent == SDL_WINDOWEVENT_MINIMIZED;
}
}  // namespace

bool Input::handle(const SDL_Event& e, stage::Stage& stage, const ToStage& toStage) {
    auto at = [&](int x, int y) { return toStage({static_cast<double>(x), static_cast<double>(y)}); };
    switch (e.type) {
    case SDL_MOUSEMOTION:
        stage.pointerMove(at(e.motion.x, e.motion.y));
        return true;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button != SDL_BUTTON_LEFT) return false;
        capture(true);
        stage.pointerDown(at(e.button.x, e.button.y));
        return true;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT) return false;
        capture(false);
        // A press that a lost pointer has ended already is not released twice.
        if (!stage.buttonDown()) return false;
        stage.pointerUp(at(e.button.x, e.button.y));
        return true;
    case SDL_WINDOWEVENT:
        if (!endsThePointer(e.window.event)) return false;
        capture(false);
        if (!stage.buttonDown() && !stage.dragged()) return false;
        stage.pointerLost();
        return true;
    case SDL_TEXTINPUT:
        stage.textInput(e.text.text);
        return false;
    case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_BACKSPACE) stage.backspace();
        if (e.key.keysym.sym == SDLK_TAB) stage.moveFocus((e.key.keysym.mod & KMOD_SHIFT) == 0);
        return false;
    default:
        return false;
    }
}

}  // namespace backend
