// The loop's clock: which ticks real time says are due, 60 a second from the start, and how long
// the loop may sleep while the stage says the next ticks would do nothing. Ticks that would do
// nothing pass without running; every other tick runs on the 60 Hz grid.
#pragma once

#include <cstdint>
#include <optional>

namespace backend {

class FrameClock {
public:
    // After a stall at most this many ticks run at once; the rest are dropped, so that the course
    // carries on from where it was instead of racing.
    static constexpr std::uint64_t kMaxCatchUp = 5;

    struct Due {
        std::uint64_t skip = 0;  // ticks that fell while nothing was due: they pass without running
        std::uint64_t run = 0;   // ticks to run now
    };

    explicit FrameClock(double rate) : rate_(rate) {}

    // Milliseconds from `now` (seconds since the start) to the first tick that has something to do,
    // when the `idle` ticks after those already taken would do nothing; -1 when no tick has
    // anything to do (`idle` is empty), so that the loop waits for input alone.
    int waitMs(double now, std::optional<std::uint64_t> idle) const;
    // Takes the ticks due by `now`: the idle ones among them first, then those to run.
    Due take(double now, std::optional<std::uint64_t> idle);
    // Ticks taken so far, run or passed.
    std::uint64_t ticks() const { return ticks_; }

private:
    std::uint64_t dueBy(double now) const;

    double rate_;
    std::uint64_t ticks_ = 0;
};

}  // namespace backend
