// The loop's clock with simulated time: a still page wakes nothing, whatever is due runs on the
// 60 Hz grid, a delayed call far off is slept towards, and input after a long sleep starts afresh.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "backend/FrameClock.h"

namespace {

using backend::FrameClock;
using Idle = std::optional<std::uint64_t>;

constexpr double kRate = 60;

// The loop's passes as Course::step makes them, with time that jumps to where the loop wakes.
struct SimulatedLoop {
    FrameClock clock{kRate};
    double now = 0;
    int wakes = 0;
    std::vector<double> ranAt;  // when each tick that ran, ran
    std::uint64_t skipped = 0;

    // Runs until `until` seconds; `idle` says, before each sleep, how many ticks would do nothing.
    // `input` is a moment the learner acts, or none.
    void runUntil(double until, const std::function<Idle()>& idle, std::optional<double> input = std::nullopt) {
        while (now < until) {
            const Idle free = idle();
            const int wait = clock.waitMs(now, free);
            double wake = wait < 0 ? until : now + wait / 1000.0;
            if (input && *input >= now && *input < wake) wake = *input, input.reset();
            if (wake >= until) {
                now = until;
                return;
            }
            now = wake;
            ++wakes;
            const FrameClock::Due due = clock.take(now, free);
            skipped += due.skip;
            for (std::uint64_t i = 0; i < due.run; ++i) ranAt.push_back(now);
        }
    }
};

TEST(FrameClock, AStillPageWakesNothingOverTenSeconds) {
    SimulatedLoop loop;
    loop.runUntil(10, [] { return Idle{}; });
    EXPECT_EQ(loop.wakes, 0);
    EXPECT_TRUE(loop.ranAt.empty());
}

TEST(FrameClock, WhatIsDueRunsSixtyTimesASecondOnTheGrid) {
    SimulatedLoop loop;
    loop.runUntil(10, [] { return Idle{0}; });
    ASSERT_EQ(loop.ranAt.size(), 599u);  // the tick of 10.0 s itself falls at the end
    for (std::size_t k = 0; k < loop.ranAt.size(); ++k) {
        const double grid = static_cast<double>(k + 1) / kRate;
        EXPECT_GE(loop.ranAt[k], grid - 1e-9) << "tick " << k + 1 << " ran early";
        EXPECT_LE(loop.ranAt[k], grid + 0.001 + 1e-9) << "tick " << k + 1 << " ran late";
    }
    EXPECT_LE(loop.wakes, 600 + 1);
}

TEST(FrameClock, ADelayedCallFarOffIsSleptTowardsInOneWait) {
    SimulatedLoop loop;
    // A call due at 3 s runs on tick 180; the 179 before it would do nothing, and after it nothing
    // is due.
    loop.runUntil(5, [&] { return loop.clock.ticks() >= 180 ? Idle{} : Idle{179 - loop.clock.ticks()}; });
    ASSERT_EQ(loop.ranAt.size(), 1u);
    EXPECT_NEAR(loop.ranAt[0], 3.0, 0.001);
    EXPECT_EQ(loop.skipped, 179u);
    EXPECT_EQ(loop.wakes, 1);
}

TEST(FrameClock, InputAfterALongSleepStartsOnTheNextTickOfTheGrid) {
    SimulatedLoop loop;
    bool started = false;
    // Nothing is due until the learner presses at 7.3 s; then a tween runs.
    loop.runUntil(
        7.5,
        [&] {
            if (loop.now >= 7.3) started = true;
            return started ? Idle{0} : Idle{};
        },
        7.3);
    ASSERT_FALSE(loop.ranAt.empty());
    // The ticks of the sleep passed without running; the first to run is the next one of the grid.
    EXPECT_EQ(loop.skipped, 438u);
    EXPECT_NEAR(loop.ranAt.front(), 439 / kRate, 0.001);
    EXPECT_EQ(loop.ranAt.size(), static_cast<std::size_t>(std::floor(7.5 * kRate)) - 439 + 1 - 1);
}

TEST(FrameClock, AfterAStallAtMostAFewTicksRun) {
    FrameClock clock{kRate};
    EXPECT_EQ(clock.take(0.5, Idle{0}).run, FrameClock::kMaxCatchUp);
    EXPECT_EQ(clock.ticks(), 30u);
    const FrameClock::Due next = clock.take(0.5 + 1 / kRate, Idle{0});
    EXPECT_EQ(next.run, 1u);
    EXPECT_EQ(next.skip, 0u);
}

}  // namespace
