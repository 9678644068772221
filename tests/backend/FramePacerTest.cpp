// The loop's passes on real drag pages with a clock the test sets: a line drag whose pointer moves
// several times a tick presents one frame a tick, showing the connector to where the item ended
// that tick, never two frames in one refresh of the display, and nothing once nothing moves; a card
// dragged at the display's pace wakes the loop once a refresh, wherever the moves fall in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "backend/FramePacer.h"
#include "exercises/CourseDragPage.h"
#include "exercises/LineFixture.h"

namespace {

using backend::FramePacer;
using linetest::Point;
using linetest::Segment;

constexpr double kTick = 1.0 / stage::Stage::kFrameRate;

// Unit 4's review page, item 0 picked up, and a loop over its stage whose screen notes what each
// frame presented shows.
class LineDragLoop : public testing::Test, protected linetest::LinePage {
protected:
    struct Presented {
        double at = 0;
        std::uint64_t tick = 0;  // the pacer's ticks taken by then
        Point item;
        std::optional<Segment> connector;
    };

    void start(double refreshRate) {
        open(4, "review", "exe_d_28");
        pacer.emplace(d.h.stage(), refreshRate);
        // What opening the page drew goes to the screen first.
        passAt(0);
        presented.clear();
        from = d.h.aim(item(0));
        passAt(0.25 * kTick, [&] {
            d.h.moveTo(from);
            d.h.pressAt(from);
        });
        ASSERT_EQ(d.h.stage().dragged(), &item(0));
    }

    // The loop's wait from the last pass, then a pass at `t` that hands the stage `input`.
    void passAt(
        double t, const std::function<void()>& input = [] {}) {
        pacer->waitMs(now);
        now = t;
        pacer->pass(t, input, screen);
    }

    std::optional<FramePacer> pacer;
    double now = 0;
    Point from;
    std::vector<Presented> presented;
    const FramePacer::Screen screen{[this] { return !d.h.stage().damage().empty(); },
                                    [this] {
                                        if (d.h.stage().takeDamage().empty()) return false;
                                        presented.push_back({now, pacer->ticks(), at(item(0)), connector(0)});
                                        return true;
                                    }};
};

TEST_F(LineDragLoop, SeveralMovesATickPresentOneFrameShowingTheConnectorToTheItemsLastPlace) {
    start(0);  // a display that does not say: 60 refreshes a second, one a tick
    constexpr int kTicks = 12, kMoves = 3;
    std::vector<Point> lastPlace;
    for (int k = 1; k <= kTicks; ++k) {
        for (int m = 1; m <= kMoves; ++m) {
            passAt((k - 1 + m / (kMoves + 1.0)) * kTick, [&] {
                const double step = (k - 1) * kMoves + m;
                d.h.moveTo({from.x + 6 * step, from.y + 4 * step});
            });
            // The frame the move changed waits for the tick; the loop sleeps to it.
            EXPECT_TRUE(pacer->waiting()) << "tick " << k << ", move " << m;
            EXPECT_TRUE(pacer->batchesInput(pacer->waitMs(now))) << "tick " << k << ", move " << m;
        }
        lastPlace.push_back(at(item(0)));
        passAt(k * kTick);
    }
    ASSERT_EQ(presented.size(), static_cast<std::size_t>(kTicks));
    for (int k = 1; k <= kTicks; ++k) {
        const Presented& p = presented[static_cast<std::size_t>(k - 1)];
        EXPECT_EQ(p.tick, static_cast<std::uint64_t>(k)) << "frame " << k << " came before its tick ran";
        EXPECT_EQ(p.item.x, lastPlace[static_cast<std::size_t>(k - 1)].x) << "frame " << k;
        EXPECT_EQ(p.item.y, lastPlace[static_cast<std::size_t>(k - 1)].y) << "frame " << k;
        EXPECT_EQ(p.connector, (Segment{home(0), p.item})) << "frame " << k;
    }

    // Let go: once what the drop started has settled, the connector, still redrawn every tick,
    // changes nothing, and nothing is presented.
    passAt((kTicks + 0.5) * kTick, [&] { d.h.releaseAt(d.h.stage().pointer()); });
    const auto listen = [&] { d.h.audio().advance(1000 * kTick); };
    double t = (kTicks + 1) * kTick;
    for (int k = 0; k < 120; ++k, t += kTick) passAt(t, listen);
    const std::size_t settled = presented.size();
    for (int k = 0; k < 30; ++k, t += kTick) passAt(t, listen);
    EXPECT_EQ(presented.size(), settled);
}

// Pointer moves four times a tick for a second, whatever the display's rate: while the connector
// is redrawn every tick, frames follow the ticks, as many as the display shows.
struct Display {
    double rate;       // as the display reports it; 0 when it does not say
    double refreshes;  // a second, as paced
};

class EveryDisplay : public LineDragLoop, public testing::WithParamInterface<Display> {};

TEST_P(EveryDisplay, NoTwoFramesInOneRefreshAndOneAtLeastEveryTick) {
    start(GetParam().rate);
    constexpr int kMovesATick = 4;
    for (int n = 1; n <= stage::Stage::kFrameRate * kMovesATick; ++n)
        passAt(n * kTick / kMovesATick, [&] {
            d.h.moveTo({from.x + 2.0 * (1 + n % 90), from.y + 1.5 * (1 + n % 90)});
        });
    ASSERT_FALSE(presented.empty());
    const double refreshes = GetParam().refreshes;
    for (std::size_t i = 1; i < presented.size(); ++i)
        EXPECT_GT(std::floor(presented[i].at * refreshes + 1e-6), std::floor(presented[i - 1].at * refreshes + 1e-6))
            << "frames " << i - 1 << " and " << i << " in one refresh";
    EXPECT_LE(presented.size(), static_cast<std::size_t>(refreshes) + 1);
    EXPECT_GE(presented.size(), static_cast<std::size_t>(std::min(refreshes, 60.0)) - 1);
    // Each frame shows the connector to where the item stood when it was presented.
    for (const Presented& p : presented) EXPECT_EQ(p.connector, (Segment{home(0), p.item})) << "at " << p.at << " s";
}

INSTANTIATE_TEST_SUITE_P(Rates, EveryDisplay,
                         testing::Values(Display{0, 60}, Display{30, 30}, Display{60, 60}, Display{144, 144}),
                         [](const testing::TestParamInfo<Display>& param) {
                             return "Hz" + std::to_string(static_cast<int>(param.param.rate));
                         });

// When in a refresh the moves come: all at one point of it, or to and fro across its start.
struct MovePhase {
    double at;      // of a refresh
    double jitter;  // every other move this much later, the others this much earlier
};

// A card of unit 4's workbook page dragged by moves that come 60 times a second: nothing ticks, so
// a move is taken as it comes and shown at once, unless its refresh shows a frame already; then
// the loop sleeps to the next refresh and takes the moves at the refreshes from then on.
class CardDrag : public testing::TestWithParam<MovePhase>, protected dragtest::CourseDragPage {};

TEST_P(CardDrag, MovesAtTheDisplaysPaceWakeTheLoopOnceARefresh) {
    open(4, "workbook", "exe_bcopy3_50");
    stage::Stage& s = d.h.stage();
    FramePacer pacer(s, 60);
    std::vector<Point> presentedAt;  // where the card stood in each frame presented
    const FramePacer::Screen screen{[&] { return !s.damage().empty(); },
                                    [&] {
                                        if (s.takeDamage().empty()) return false;
                                        presentedAt.push_back({item(0).x(), item(0).y()});
                                        return true;
                                    }};
    // Whatever opening the page started comes to rest first.
    double now = 0;
    for (int k = 0; k < 600 && pacer.waitMs(now) >= 0; ++k) {
        now += kTick;
        d.h.audio().advance(1000 * kTick);
        pacer.pass(
            now, [] {}, screen);
    }
    ASSERT_LT(pacer.waitMs(now), 0) << "the page does not come to rest";
    const Point from = d.h.aim(item(0));
    d.h.moveTo(from);
    d.h.pressAt(from);
    ASSERT_EQ(s.dragged(), &item(0));
    presentedAt.clear();

    constexpr int kMoves = 60;
    const double first = std::ceil(now / kTick) + 1;
    auto moveAt = [&](int n) { return (first + n + GetParam().at + (n % 2 ? 1 : -1) * GetParam().jitter) * kTick; };
    auto placeOf = [&](int n) { return Point{from.x + 3.0 * n, from.y - 2.0 * n}; };
    int next = 0, wakes = 0;
    Point last = from;
    while (next < kMoves) {
        const int wait = pacer.waitMs(now);
        const double due = wait < 0 ? 1e9 : now + wait / 1000.0;
        // Input wakes a loop that watches for it; one that batches it sleeps to the end of its wait.
        now = pacer.batchesInput(wait) ? due : std::min(due, moveAt(next));
        ++wakes;
        pacer.pass(
            now,
            [&] {
                for (; next < kMoves && moveAt(next) <= now; ++next) d.h.moveTo(last = placeOf(next));
            },
            screen);
    }
    EXPECT_LE(wakes, kMoves + 3);
    // The last move is shown at the latest on the next refresh, and then the loop waits for input.
    for (int n = 0; n < 5 && pacer.waitMs(now) >= 0; ++n) {
        now += pacer.waitMs(now) / 1000.0;
        pacer.pass(
            now, [] {}, screen);
    }
    EXPECT_LT(pacer.waitMs(now), 0);
    ASSERT_FALSE(presentedAt.empty());
    EXPECT_EQ(presentedAt.back().x, item(0).x());
    EXPECT_EQ(presentedAt.back().y, item(0).y());
    EXPECT_LE(presentedAt.size(), static_cast<std::size_t>(kMoves) + 1);
    // A frame for every refresh that some move fell in.
    std::set<long> refreshesMovedIn;
    for (int n = 0; n < kMoves; ++n) refreshesMovedIn.insert(std::lround(std::floor(moveAt(n) / kTick + 1e-6)));
    EXPECT_GE(presentedAt.size() + 1, refreshesMovedIn.size());
    d.h.releaseAt(last);
}

INSTANTIATE_TEST_SUITE_P(Phases, CardDrag,
                         testing::Values(MovePhase{0.02, 0}, MovePhase{0.5, 0}, MovePhase{0.98, 0}, MovePhase{0, 0.05}),
                         [](const testing::TestParamInfo<MovePhase>& param) {
                             return "AtPercent" + std::to_string(static_cast<int>(param.param.at * 100)) +
                                    (param.param.jitter > 0 ? "ToAndFro" : "");
                         });

}  // namespace
