// Paces the loop's passes: the stage's ticks on their grid from real time, and frames handed to the
// screen at most once per display refresh, however many pointer moves, frame handlers and sounds
// changed the stage in between. It knows nothing of where input comes from or where frames go, so
// that tests drive it with a clock of their own.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "backend/FrameClock.h"
#include "stage/Stage.h"

namespace backend {

class FramePacer {
public:
    // What the loop shows its frames on.
    struct Screen {
        // Whether anything changed that the screen does not show yet.
        std::function<bool()> changed;
        // Draws and shows what changed; whether it drew.
        std::function<bool()> present;
    };

    // A display that does not say how often it refreshes is taken to refresh at this rate.
    static constexpr double kDefaultRefreshRate = 60;

    // `refreshRate`: the display's refreshes a second; 0 or less when it does not say.
    FramePacer(stage::Stage& stage, double refreshRate);

    // Milliseconds from `now` (seconds since the start) that the loop may wait for input: to the
    // first tick that has something to do, or to the next refresh while a changed frame waits for
    // one or while input comes at the display's pace; -1 when nothing is due, so that it waits for
    // input alone. Asks the stage what is due, for the pass that follows.
    int waitMs(double now);
    // Whether the loop may sleep through a wait of `waitMs` without watching for input, and take
    // what came meanwhile in one batch: the wait ends within a refresh, with a tick or a frame
    // that the input could not have been shown before anyway. Pointer moves that come as often
    // as the display refreshes then cost no wake-up of their own, while the first press after a
    // still spell is handled as it comes.
    bool batchesInput(int waitMs) const;
    // One pass at `now`, after the wait: the ticks that fell while nothing was due pass, `input`
    // hands the stage what came, the ticks due run, and what changed goes to the screen unless the
    // refresh `now` falls in has shown a frame already, or every tick runs and none ran in this
    // pass (the first frame shows at once); then it waits for the next refresh or tick. Whether a
    // frame was presented.
    bool pass(double now, const std::function<void()>& input, const Screen& screen);

    // Whether a changed frame waits for the next refresh.
    bool waiting() const { return waiting_; }
    std::uint64_t ticks() const { return clock_.ticks(); }

private:
    // The refresh `now` falls in, counted from the start.
    std::uint64_t refreshAt(double now) const;
    // Whether every tick runs, by what the stage said before this pass.
    bool ticking() const;

    stage::Stage& stage_;
    double refreshRate_;
    FrameClock clock_{stage::Stage::kFrameRate};
    std::optional<std::uint64_t> idle_;
    std::optional<std::uint64_t> presentedIn_;  // the refresh of the last frame presented
    // Refreshes in a row that find nothing changed, after which the loop no longer looks again at
    // each one and watches for input instead.
    static constexpr int kQuietRefreshes = 2;

    bool waiting_ = false;
    // A frame had to wait for its refresh, so the loop takes input at each refresh, sleeping
    // between them, until `kQuietRefreshes` in a row find nothing changed.
    bool pacing_ = false;
    int quiet_ = 0;
};

}  // namespace backend
