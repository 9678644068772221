// The named easing curves a tween moves along: progress 0..1 at time 0..1.
#pragma once

#include <optional>
#include <string_view>

namespace stage {

// Named transition parameters. `overshoot` shapes the "back" curves; the elastic curves take
// `amplitude` and `period`.
struct TweenParams {
    std::optional<double> overshoot{}, amplitude{}, period{};
};

// Progress 0..1 along the named transition at time t in 0..1. Names compare without regard to
// case; "easeIn", "easeOut" and "easeInOut" are the quadratic curves; an unknown name is linear.
double ease(std::string_view transition, double t, const TweenParams& params = {});

}  // namespace stage
