#include "backend/FrameClock.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace backend {

std::uint64_t FrameClock::dueBy(double now) const {
    // A hair of slack, so that a wake-up right on a tick's time counts that tick.
    const double ticks = std::floor(now * rate_ + 1e-6);
    return ticks > 0 ? static_cast<std::uint64_t>(ticks) : 0;
}

int FrameClock::waitMs(double now, std::optional<std::uint64_t> idle) const {
    if (!idle) return -1;
    const double at = (static_cast<double>(ticks_) + static_cast<double>(*idle) + 1) / rate_;
    // Rounded up: waking a little late keeps the tick on its grid, waking early only wakes again.
    const double ms = std::ceil((at - now) * 1000);
    return static_cast<int>(std::clamp(ms, 0.0, static_cast<double>(INT_MAX / 2)));
}

FrameClock::Due FrameClock::take(double now, std::optional<std::uint64_t> idle) {
    const std::uint64_t due = dueBy(now);
    if (due <= ticks_) return {};
    const std::uint64_t fell = due - ticks_;
    ticks_ = due;
    Due d;
    d.skip = idle ? std::min(*idle, fell) : fell;
    d.run = std::min(fell - d.skip, kMaxCatchUp);
    return d;
}

}  // namespace backend
