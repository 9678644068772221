#include "backend/Window.h"

#include <cairo.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "backend/Renderer.h"

namespace backend {

bool showsNoScreen(const char* driver, const char* chosen) {
    if (chosen && *chosen) return false;
    const std::string_view name = driver ? driver : "";
    return name == "offscreen" || name == "dummy";
}

Window::Window() {
    // Present through shared memory instead of OpenGL: faster to start, less memory, and quicker
    // to hand a frame over on the machines we run on.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw std::runtime_error(std::string("no video: ") + SDL_GetError());
    if (showsNoScreen(SDL_GetCurrentVideoDriver(), std::getenv("SDL_VIDEODRIVER"))) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("no screen to show the course on: it needs a graphical session (a desktop)");
    }
    // Made at the desktop's size and origin, so that it covers the screen even where no window
    // manager places full-screen windows.
    SDL_DisplayMode desktop{};
    int w = static_cast<int>(stage::Stage::kWidth), h = static_cast<int>(stage::Stage::kHeight);
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) w = desktop.w, h = desktop.h;
    window_ = SDL_CreateWindow("English Course", 0, 0, w, h, SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (!window_) {
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("no window: " + why);
    }
    arrow_.reset(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW));
    hand_.reset(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND));
    SDL_StartTextInput();
}

Window::~Window() {
    SDL_StopTextInput();
    converted_.reset();
    arrow_.reset();
    hand_.reset();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::setFullScreen(bool on) {
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    exposed_ = true;
}

bool Window::handle(const SDL_Event& e, stage::Stage& stage, const Renderer& renderer) {
    if (e.type == SDL_QUIT) return false;
    if (e.type == SDL_WINDOWEVENT) {
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) return false;
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            exposed_ = true;
    }
    if (input_.handle(e, stage, [&](stage::Point px) { return renderer.pixelsToStage(px); })) updateCursor(stage);
    return true;
}

int Window::refreshRate() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

void Window::updateCursor(stage::Stage& stage) {
    const std::pair now{stage.revision(), stage.pointer()};
    if (lookedAt_ == now) return;
    lookedAt_ = now;
    const stage::Cursor want = stage.cursorAt(stage.pointer());
    if (want == shown_) return;
    shown_ = want;
    SDL_SetCursor(want == stage::Cursor::Hand ? hand_.get() : arrow_.get());
}

bool Window::draw(stage::Stage& stage, Renderer& renderer) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return false;
    // The window surface is 32-bit XRGB in memory order B, G, R, X: cairo's own RGB24 layout, so
    // cairo draws straight into the pixels that SDL shows.
    const bool direct =
        surface->format->format == SDL_PIXELFORMAT_RGB888 || surface->format->format == SDL_PIXELFORMAT_ARGB8888;
    bool drew = false;
    if (direct) {
        if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
        cairo_surface_t* target = cairo_image_surface_create_for_data(
            static_cast<unsigned char*>(surface->pixels), CAIRO_FORMAT_RGB24, surface->w, surface->h, surface->pitch);
        drew = renderer.render(stage, target, exposed_);
        cairo_surface_flush(target);
        cairo_surface_destroy(target);
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    } else {
        // Other layouts: draw into a surface of our own and let SDL convert what changed on the blit.
        if (!converted_ || converted_->w != surface->w || converted_->h != surface->h) {
            converted_.reset(SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_ARGB8888));
            exposed_ = true;
        }
        if (!converted_) return false;
        cairo_surface_t* target =
            cairo_image_surface_create_for_data(static_cast<unsigned char*>(converted_->pixels), CAIRO_FORMAT_ARGB32,
                                                converted_->w, converted_->h, converted_->pitch);
        drew = renderer.render(stage, target, exposed_);
        cairo_surface_destroy(target);
    }
    exposed_ = false;
    if (!drew) return false;
    // Only the areas drawn go to the screen.
    rects_.clear();
    for (const Renderer::PixelRect& r : renderer.drawnRects()) rects_.push_back({r.x, r.y, r.width, r.height});
    if (!direct)
        for (SDL_Rect& r : rects_) {
            SDL_Rect to = r;
            SDL_BlitSurface(converted_.get(), &r, surface, &to);
        }
    SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
    return true;
}

}  // namespace backend
