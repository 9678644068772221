#include "backend/Course.h"

#include <algorithm>

namespace backend {

std::filesystem::path executableFolder() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : exe.parent_path();
}

Course::Course(std::filesystem::path appDir)
    : system_([this](bool on) { window_.setFullScreen(on); }),
      stage_(stage::Stage::create(std::move(appDir), audio_, system_)) {
    start_ = SDL_GetPerformanceCounter();
}

Course::~Course() {
    // Silence everything before the device closes; the stage goes before the services it uses.
    stage_->stopAllSounds();
    stage_.reset();
}

bool Course::open(const std::string& modulePath) { return stage_->openMain(modulePath) != nullptr; }

void Course::run() {
    while (step()) {
    }
}

bool Course::step() {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    auto due = [&] {
        const double seconds = static_cast<double>(SDL_GetPerformanceCounter() - start_) / frequency;
        return static_cast<std::uint64_t>(seconds * stage::Stage::kFrameRate);
    };
    // Sleep until input arrives or the next tick is due; input is handled at once, so a press
    // starts its sound without waiting for a tick.
    const double untilNext = (static_cast<double>(ticksRun_ + 1) / stage::Stage::kFrameRate) -
                             static_cast<double>(SDL_GetPerformanceCounter() - start_) / frequency;
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, std::max(0, static_cast<int>(untilNext * 1000)))) {
        do {
            if (!window_.handle(e, *stage_, renderer_)) closed_ = true;
        } while (SDL_PollEvent(&e));
    }
    // Catch up a few ticks at most after a stall, rather than racing through many.
    const std::uint64_t target = due();
    if (target > ticksRun_ + 5) ticksRun_ = target - 5;
    bool ticked = false;
    while (ticksRun_ < target) {
        stage_->tick();
        ++ticksRun_;
        ticked = true;
    }
    if (ticked) window_.updateCursor(*stage_);
    system_.reap();
    if (window_.draw(*stage_, renderer_)) ++drawn_;
    return !closed_ && !system_.quitRequested();
}

}  // namespace backend
