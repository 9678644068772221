// The one full-screen window: SDL video, the window surface that the renderer draws into, the
// system cursor, and SDL's input events turned into the stage's pointer and text input.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "backend/Input.h"
#include "stage/Stage.h"

namespace backend {

class Renderer;

// Whether the video driver SDL started shows nothing anyone can see: "offscreen" and "dummy" draw
// into memory only. Such a driver counts as no screen unless the user asked for one by name
// (`chosen`: SDL_VIDEODRIVER's value, null or empty when it is not set).
bool showsNoScreen(const char* driver, const char* chosen);

class Window {
public:
    // Opens full screen at the desktop's resolution. Throws std::runtime_error when there is no
    // video at all, or only a driver that shows nothing.
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void setFullScreen(bool on);
    // Hands an SDL event to the stage; false when it asks to close the window.
    bool handle(const SDL_Event& event, stage::Stage& stage, const Renderer& renderer);
    // Draws what changed on the stage (all of it when the window needs it) and shows those areas;
    // whether it drew.
    bool draw(stage::Stage& stage, Renderer& renderer);
    // Whether a draw would show anything new: the stage changed, or the window needs drawing whole.
    bool changed(stage::Stage& stage) { return exposed_ || !stage.damage().empty(); }
    // How often the window's display refreshes, a second; 0 when it does not say.
    int refreshRate() const;
    // Shows the hand or the arrow for what lies under the pointer; looks again only when the
    // pointer moved or the stage changed since the last look.
    void updateCursor(stage::Stage& stage);
    SDL_Window* sdl() const { return window_; }

private:
    struct CursorDeleter {
        void operator()(SDL_Cursor* c) const { SDL_FreeCursor(c); }
    };
    using CursorPtr = std::unique_ptr<SDL_Cursor, CursorDeleter>;
    struct SurfaceDeleter {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };

    SDL_Window* window_ = nullptr;
    CursorPtr arrow_, hand_;
    // Where the stage is drawn when the window's pixels are not in cairo's layout.
    std::unique_ptr<SDL_Surface, SurfaceDeleter> converted_;
    Input input_;
    std::vector<SDL_Rect> rects_;  // the areas handed to the screen
    stage::Cursor shown_ = stage::Cursor::Arrow;
    std::optional<std::pair<std::uint64_t, stage::Point>> lookedAt_;  // stage revision and pointer
    bool exposed_ = true;  // the window's pixels need drawing whatever the stage's revision
};

}  // namespace backend
