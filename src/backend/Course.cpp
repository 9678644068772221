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
      stage_(stage::Stage::create(std::move(appDir), audio_, system_)),
      pacer_(*stage_, window_.refreshRate()) {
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
    int wait = pacer_.waitMs(seconds());
    // While no voice plays the audio output rests, whatever else moves.
    audio_.rest();
    // Openers that finished are collected now and then, so none stays a zombie while nothing moves.
    constexpr int kReapMs = 500;
    if (system_.openersRunning() > 0) wait = wait < 0 ? kReapMs : std::min(wait, kReapMs);
    // While nothing is due within a refresh, input is handled as soon as it comes, so that a press
    // starts its sound at once. While the stage moves, the loop sleeps to its next tick or frame
    // and takes the input that came meanwhile then.
    SDL_Event e;
    bool got = false;
    if (pacer_.batchesInput(wait)) {
        if (wait > 0) SDL_Delay(static_cast<Uint32>(wait));
        got = SDL_PollEvent(&e) != 0;
    } else {
        got = wait < 0 ? SDL_WaitEvent(&e) != 0 : SDL_WaitEventTimeout(&e, wait) != 0;
    }
    const FramePacer::Screen screen{[this] { return window_.changed(*stage_); },
                                    [this] {
                                        const double before = seconds();
                                        if (!window_.draw(*stage_, renderer_)) return false;
                                        ++drawn_;
                                        drawing_ += seconds() - before;
                                        return true;
                                    }};
    pacer_.pass(
        seconds(),
        [&] {
            if (got) handleEvents(e);
        },
        screen);
    // The cursor changes when the pointer moves or what lies under it does.
    window_.updateCursor(*stage_);
    system_.reap();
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
