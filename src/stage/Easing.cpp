/*
 * Turns a transition name and a time into progress along a curve. ease() answers the two ends
 * itself, then parse() splits the name into a Family and a Phase, and evaluate() picks the formula
 * for that pair. The formulas can therefore count on a time strictly between 0 and 1. The elastic
 * and back curves may leave the range 0..1 on the way. Nothing is kept between calls, so the name
 * is parsed again each time.
 */
#include "stage/Easing.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

namespace stage {

namespace {

constexpr double kDefaultOvershoot = 1.70158;
constexpr double kDefaultAmplitude = 1;
constexpr double kDefaultPeriod = 0.3;

enum class Family { Linear, Quad, Cubic, Quart, Quint, Sine, Expo, Circ, Elastic, Back, Bounce };
enum class Phase { In, Out, InOut };

struct Curve {
    Family family = Family::Linear;
    Phase phase = Phase::In;
};

// Lower-cases a copy and cuts it from the front: "easeInOutBack" loses "ease", then "inout", and
// "back" picks the family. A name that fails at some step gives the default Curve, which is
// linear.
Curve parse(std::string_view name) {
    std::string n(name);
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string_view s(n);
    if (!s.starts_with("ease")) return {};
    s.remove_prefix(4);
    Phase phase;
    // Tested before "in", which also starts this word: otherwise "easeInOutQuad" would leave
    // "outquad", match no family and come out linear.
    if (s.starts_with("inout")) {
        phase = Phase::InOut;
        s.remove_prefix(5);
    } else if (s.starts_with("in")) {
        phase = Phase::In;
        s.remove_prefix(2);
    } else if (s.starts_with("out")) {
        phase = Phase::Out;
        s.remove_prefix(3);
    } else {
        return {};  // "easeNone" and anything else unknown
    }
    static constexpr std::pair<std::string_view, Family> kFamilies[] = {
        {"", Family::Quad},           {"quad", Family::Quad}, {"cubic", Family::Cubic},   {"quart", Family::Quart},
        {"quint", Family::Quint},     {"sine", Family::Sine}, {"expo", Family::Expo},     {"circ", Family::Circ},
        {"elastic", Family::Elastic}, {"back", Family::Back}, {"bounce", Family::Bounce},
    };
    for (const auto& [word, family] : kFamilies)
        if (s == word) return {family, phase};
    return {};
}

// A parameter outside the range where the curves stay meaningful (and finite) falls back to its
// default.
double sane(const std::optional<double>& v, double lo, double hi, double fallback) {
    // Both limits are inclusive. A value outside them is replaced, not clamped: an amplitude of 20
    // becomes 1, not 10.
    return v && std::isfinite(*v) && *v >= lo && *v <= hi ? *v : fallback;
}

double power(double t, int n, Phase phase) {
    switch (phase) {
    case Phase::In:
        return std::pow(t, n);
    case Phase::Out:
        return 1 - std::pow(1 - t, n);
    case Phase::InOut:
        // Both halves give 0.5 in the middle. For n = 2, t = 0.25 gives 2 * 0.0625 = 0.125 and t =
        // 0.75 gives 1 - 0.25 / 2 = 0.875.
        return t < 0.5 ? std::pow(2, n - 1) * std::pow(t, n) : 1 - std::pow(2 - 2 * t, n) / 2;
    }
    return t;
}

// Four parabola pieces that meet at 1; the later ones shift t to their own centre and dip less
// each time, to 0.75, 0.9375 and 0.984375. At t = 0.5 the second piece applies: t becomes about
// -0.0455 and the result about 0.7656.
double bounceOut(double t) {
    constexpr double n = 7.5625, d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

double elastic(double t, Phase phase, double a, double p) {
    constexpr double tau = 2 * std::numbers::pi;
    // Shifts the sine so that in(1) is 1 and out(0) is 0. The amplitude must be at least 1,
    // because asin of more than 1 is NaN; evaluate() sees to that. With a = 1, s is a quarter of
    // the period.
    const double s = p / tau * std::asin(1 / a);
    // The rising half: a growing oscillation that reaches 0 at u = 0 from below.
    auto in = [&](double u) { return -(a * std::pow(2, 10 * (u - 1)) * std::sin((u - 1 - s) * tau / p)); };
    auto out = [&](double u) { return a * std::pow(2, -10 * u) * std::sin((u - s) * tau / p) + 1; };
    switch (phase) {
    case Phase::In:
        return in(t);
    case Phase::Out:
        return out(t);
    case Phase::InOut:
        // in(1) / 2 and (out(0) + 1) / 2 are both 0.5, so the halves join without a jump.
        return t < 0.5 ? in(2 * t) / 2 : (out(2 * t - 1) + 1) / 2;
    }
    return t;
}

double back(double t, Phase phase, double s) {
    switch (phase) {
    case Phase::In:
        // Negative while t is below s / (s + 1), so the curve first pulls back: with s = 1.70158,
        // t = 0.5 gives about -0.088.
        return t * t * ((s + 1) * t - s);
    case Phase::Out: {
        const double u = t - 1;
        return 1 + u * u * ((s + 1) * u + s);
    }
    case Phase::InOut: {
        const double c = s * 1.525;
        if (t < 0.5) return (2 * t) * (2 * t) * ((c + 1) * 2 * t - c) / 2;
        const double u = 2 * t - 2;
        return (u * u * ((c + 1) * u + c) + 2) / 2;
    }
    }
    return t;
}

double evaluate(Curve c, double t, const TweenParams& params) {
    using std::numbers::pi;
    switch (c.family) {
    case Family::Linear:
        return t;
    case Family::Quad:
        return power(t, 2, c.phase);
    case Family::Cubic:
        return power(t, 3, c.phase);
    case Family::Quart:
        return power(t, 4, c.phase);
    case Family::Quint:
        return power(t, 5, c.phase);
    case Family::Sine:
        switch (c.phase) {
        case Phase::In:
            return 1 - std::cos(t * pi / 2);
        case Phase::Out:
            return std::sin(t * pi / 2);
        case Phase::InOut:
            return (1 - std::cos(pi * t)) / 2;
        }
        break;
    case Family::Expo:
        switch (c.phase) {
        case Phase::In:
            return std::pow(2, 10 * t - 10);
        case Phase::Out:
            return 1 - std::pow(2, -10 * t);
        case Phase::InOut:
            return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, 10 - 20 * t)) / 2;
        }
        break;
    case Family::Circ: {
        // A radicand that rounding took just below 0 would otherwise give NaN.
        auto root = [](double v) { return std::sqrt(std::max(0.0, v)); };
        switch (c.phase) {
        case Phase::In:
            return 1 - root(1 - t * t);
        case Phase::Out:
            return root(1 - (t - 1) * (t - 1));
        case Phase::InOut:
            return t < 0.5 ? (1 - root(1 - 4 * t * t)) / 2 : (root(1 - (2 - 2 * t) * (2 - 2 * t)) + 1) / 2;
        }
        break;
    }
    case Family::Elastic:
        // The lower limit on the period keeps elastic() from dividing by 0.
        return elastic(t, c.phase, sane(params.amplitude, 1, 10, kDefaultAmplitude),
                       sane(params.period, 1e-3, 10, kDefaultPeriod));
    case Family::Back:
        return back(t, c.phase, sane(params.overshoot, 0, 10, kDefaultOvershoot));
    case Family::Bounce:
        switch (c.phase) {
        case Phase::In:
            return 1 - bounceOut(1 - t);
        case Phase::Out:
            return bounceOut(t);
        case Phase::InOut:
            return t < 0.5 ? (1 - bounceOut(1 - 2 * t)) / 2 : (1 + bounceOut(2 * t - 1)) / 2;
        }
        break;
    }
    return t;
}

}  // namespace

double ease(std::string_view transition, double t, const TweenParams& params) {
    // Exact endpoints for every curve; a NaN time counts as the start.
    if (!(t > 0)) return 0;
    // Without the fixed ends, "easeInExpo" would start at 2^-10, about 0.001, instead of 0.
    if (!(t < 1)) return 1;
    // Amplitudes below 1 mean 1, as for the default.
    TweenParams p = params;
    if (p.amplitude && *p.amplitude < 1) p.amplitude = 1;
    return evaluate(parse(transition), t, p);
}

}  // namespace stage
