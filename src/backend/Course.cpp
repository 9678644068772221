#include "backend/Course.h"

#include <malloc.h>

#include <algorithm>
#include <optional>

namespace backend {

std::filesystem::path executableFolder() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : exe.parent_path();
}

namespace {
// Blocks of this size and more (a module file as it loads, decoded recordings) come from the system
// and go back to it when freed. Left to itself glibc raises this threshold after the first such
// block is freed, and later ones stay in a heap that other allocations keep from shrinking: memory
// a module used would not come back after leaving it.
constexpr int kOwnMappingBytes = 128 * 1024;
}  // namespace

Course::Course(std::filesystem::path appDir)
    : system_([this](bool on) { window_.setFullScreen(on); }),
      stage_(stage::Stage::create(std::move(appDir), audio_, system_)) {
    // Before any module loads.
    mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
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

double Course::seconds() const {
    return static_cast<double>(SDL_GetPerformanceCounter() - start_) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

bool Course::step() {
    ++passes_;
    const std::optional<std::uint64_t> idle = stage_->idleTicks();
    // While no voice plays the audio output rests, whatever else moves.
    audio_.rest();
    int wait = clock_.waitMs(seconds(), idle);
    // Openers that finished are collected now and then, so none stays a zombie while nothing moves.
    constexpr int kReapMs = 500;
    if (system_.openersRunning() > 0) wait = wait < 0 ? kReapMs : std::min(wait, kReapMs);
    // Input is handled as soon as it comes, so a press starts its sound without waiting for a tick.
    SDL_Event e;
    const bool got = wait < 0 ? SDL_WaitEvent(&e) != 0 : SDL_WaitEventTimeout(&e, wait) != 0;
    // Ticks that fell while nothing was due pass before the input, so what it starts runs from now.
    const FrameClock::Due due = clock_.take(seconds(), idle);
    stage_->skipTicks(due.skip);
    if (got) handleEvents(e);
    for (std::uint64_t i = 0; i < due.run; ++i) stage_->tick();
    // The cursor changes when the pointer moves or what lies under it does.
    window_.updateCursor(*stage_);
    system_.reap();
    const double before = seconds();
    if (window_.draw(*stage_, renderer_)) {
        ++drawn_;
        drawing_ += seconds() - before;
    }
    return !closed_ && !system_.quitRequested();
}

void Course::handleEvents(const SDL_Event& first) {
    // Of the pointer's moves in a row only the last counts: each move hit-tests and drags, and the
    // pointer is where it ended up.
    std::optional<SDL_Event> move;
    auto handle = [&](const SDL_Event& event) {
        if (!window_.handle(event, *stage_, renderer_)) closed_ = true;
    };
    SDL_Event e = first;
    do {
        if (e.type == SDL_MOUSEMOTION) {
            move = e;
            continue;
        }
        if (move) handle(*move), move.reset();
        handle(e);
    } while (SDL_PollEvent(&e));
    if (move) handle(*move);
}

}  // namespace backend
