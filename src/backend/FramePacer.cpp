#include "backend/FramePacer.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace backend {

FramePacer::FramePacer(stage::Stage& stage, double refreshRate)
    : stage_(stage), refreshRate_(refreshRate > 0 ? refreshRate : kDefaultRefreshRate) {}

std::uint64_t FramePacer::refreshAt(double now) const {
    // The same hair of slack as the tick grid's, so that at 60 Hz a tick and its refresh agree.
    const double n = std::floor(now * refreshRate_ + 1e-6);
    return n > 0 ? static_cast<std::uint64_t>(n) : 0;
}

bool FramePacer::ticking() const { return idle_ && *idle_ == 0; }

int FramePacer::waitMs(double now) {
    idle_ = stage_.idleTicks();
    const int wait = clock_.waitMs(now, idle_);
    // While every tick runs, the next tick comes before any refresh a frame could wait for.
    if (ticking()) return wait;
    // A changed frame waits for the next refresh; while the loop paces input, it looks again at
    // each refresh.
    std::optional<std::uint64_t> refresh;
    if (waiting_ && presentedIn_)
        refresh = *presentedIn_ + 1;
    else if (pacing_)
        refresh = refreshAt(now) + 1;
    if (!refresh) return wait;
    // Rounded up, as for ticks: early would only wake again.
    const double at = static_cast<double>(*refresh) / refreshRate_;
    const int ms = static_cast<int>(std::clamp(std::ceil((at - now) * 1000), 0.0, static_cast<double>(INT_MAX / 2)));
    return wait < 0 ? ms : std::min(wait, ms);
}

bool FramePacer::batchesInput(int waitMs) const {
    return waitMs >= 0 && waitMs <= static_cast<int>(std::ceil(1000 / refreshRate_));
}

bool FramePacer::pass(double now, const std::function<void()>& input, const Screen& screen) {
    // Ticks that fell while nothing was due pass before the input, so that what it starts runs from now.
    const FrameClock::Due due = clock_.take(now, idle_);
    stage_.skipTicks(due.skip);
    input();
    for (std::uint64_t i = 0; i < due.run; ++i) stage_.tick();
    const std::uint64_t refresh = refreshAt(now);
    // While every tick runs, frame handlers answer what the input changed (a connector follows the
    // item the pointer moved), so a frame shows only after a tick; the first one shows at once.
    const bool early = presentedIn_ && ticking() && due.run == 0;
    if (early || (presentedIn_ && refresh <= *presentedIn_)) {
        waiting_ = waiting_ || screen.changed();
        // Input comes faster than the display shows it, or across the start of its refreshes: from
        // now on it is taken at the refreshes.
        if (waiting_ && !ticking()) pacing_ = true;
        return false;
    }
    waiting_ = false;
    if (!screen.present()) {
        // Input that crosses the refreshes' start leaves every other one without a change.
        if (pacing_ && ++quiet_ >= kQuietRefreshes) {
            pacing_ = false;
            quiet_ = 0;
        }
        return false;
    }
    quiet_ = 0;
    presentedIn_ = refresh;
    return true;
}

}  // namespace backend
