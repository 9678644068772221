/*
 * Moves clip properties along named easing curves and runs delayed callbacks, both on time that
 * goes forward only in advance. A transition name is parsed into a family and a phase whenever
 * progress is needed, and that progress blends a property's start and end values. A new tween
 * takes clashing properties from older ones at once, but reads its start values later, when its
 * delay has run out. Clips are held weakly, so entries of a destroyed clip or an unloaded module
 * drop out without their callbacks. advance brings its lists up to date first and runs callbacks
 * last.
 */
#include "stage/Tween.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>
#include <numbers>
#include <utility>

#include "stage/Clip.h"
#include "stage/Module.h"

namespace stage {

namespace {

// Time sums 1/60 steps, so a second of ticks may fall a hair short of 1.0; this much slack keeps
// a one-second wait from slipping to the 61st tick.
constexpr double kSlack = 1e-9;

// With this value the "back" curves pass their end by about 10 percent.
constexpr double kDefaultOvershoot = 1.70158;
constexpr double kDefaultAmplitude = 1;
// A fraction of the tween's duration, not seconds: one full swing takes 0.3 of the tween.
constexpr double kDefaultPeriod = 0.3;

enum class Family { Linear, Quad, Cubic, Quart, Quint, Sine, Expo, Circ, Elastic, Back, Bounce };
enum class Phase { In, Out, InOut };

struct Curve {
    Family family = Family::Linear;
    Phase phase = Phase::In;
};

// Peels the lower-cased name from the front: "easeOutBack" loses "ease", then "out", and "back"
// picks the family. A name that fails at any stage gives the default curve, which is linear.
Curve parse(std::string_view name) {
    std::string n(name);
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string_view s(n);
    if (!s.starts_with("ease")) return {};
    s.remove_prefix(4);
    Phase phase;
    // Must be tested before "in", which is a prefix of it: "inoutquad" would otherwise leave
    // "outquad", match no family and turn linear.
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
    return v && std::isfinite(*v) && *v >= lo && *v <= hi ? *v : fallback;
}

// InOut squeezes the In curve into the first half and its mirror image into the second, meeting at
// 0.5. For n = 2, t = 0.25 gives 2 * 0.0625 = 0.125 and t = 0.75 gives 1 - 0.25 / 2 = 0.875.
double power(double t, int n, Phase phase) {
    switch (phase) {
    case Phase::In:
        return std::pow(t, n);
    case Phase::Out:
        return 1 - std::pow(1 - t, n);
    case Phase::InOut:
        return t < 0.5 ? std::pow(2, n - 1) * std::pow(t, n) : 1 - std::pow(2 - 2 * t, n) / 2;
    }
    return t;
}

// Four parabolas with the same steepness. As n is d squared, the first reaches 1 at t = 1 / d, and
// the constants make each later arc start and end at 1: half the second arc's width is 0.5 / d, so
// its edge is 0.25 + 0.75. Changing one constant alone would make the curve jump.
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
    // Shifts the sine so that the Out curve starts at exactly 0: at u = 0 it is a * sin(-asin(1 /
    // a)) + 1. This needs a >= 1, since asin has no real result above 1. With a = 1 and p = 0.3
    // the shift is a quarter period, 0.075.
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
        return t < 0.5 ? in(2 * t) / 2 : (out(2 * t - 1) + 1) / 2;
    }
    return t;
}

double back(double t, Phase phase, double s) {
    switch (phase) {
    case Phase::In:
        // Negative while t < s / (s + 1), which is the pull backwards before the move: with s =
        // 1.70158, t = 0.5 gives 0.25 * (1.35079 - 1.70158), about -0.088.
        return t * t * ((s + 1) * t - s);
    case Phase::Out: {
        const double u = t - 1;
        return 1 + u * u * ((s + 1) * u + s);
    }
    case Phase::InOut: {
        // Each half is drawn at half height, so the overshoot is enlarged to keep its visible
        // depth: for the default s it stays near 10 percent of the whole move.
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
        // Rounding could push the argument a hair below zero, and the square root would then be
        // NaN.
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
        // A value above the range takes the default, not the nearest limit: an amplitude of 12
        // becomes 1, not 10.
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
    // Some curves miss their ends by themselves: "easeInExpo" gives 2^-10 at t = 0, about 0.001.
    // Between the ends, "back" and elastic curves may leave 0..1, so callers must not assume that
    // range.
    if (!(t < 1)) return 1;
    // Amplitudes below 1 mean 1, as for the default.
    TweenParams p = params;
    if (p.amplitude && *p.amplitude < 1) p.amplitude = 1;
    return evaluate(parse(transition), t, p);
}

// A new property needs a case here, one in set and an entry in add's list; without the case here,
// its tweens would start from 0.
double Tweens::get(const Clip& c, Prop p) {
    switch (p) {
    case Prop::X:
        return c.x();
    case Prop::Y:
        return c.y();
    case Prop::ScaleX:
        return c.scaleX();
    case Prop::ScaleY:
        return c.scaleY();
    case Prop::Alpha:
        return c.alpha();
    }
    return 0;
}

void Tweens::set(Clip& c, Prop p, double v) {
    switch (p) {
    case Prop::X:
        c.setX(v);
        break;
    case Prop::Y:
        c.setY(v);
        break;
    case Prop::ScaleX:
        c.setScaleX(v);
        break;
    case Prop::ScaleY:
        c.setScaleY(v);
        break;
    case Prop::Alpha:
        c.setAlpha(v);
        break;
    }
}

// Both tests are needed: a shared pointer elsewhere can keep a clip in existence after its module
// was unloaded.
bool Tweens::alive(const std::weak_ptr<Clip>& c) {
    const auto clip = c.lock();
    return clip && stillLoaded(clip->module());
}

void Tweens::add(Clip& clip, const TweenTo& to, double seconds, std::string_view transition, const TweenParams& params,
                 double delay, std::function<void()> onComplete) {
    Tween tween;
    tween.clip = clip.weak_from_this();
    tween.key = &clip;
    // A clip no shared pointer holds cannot be watched for its end, so it is not tweened.
    if (!alive(tween.clip)) return;

    const std::pair<Prop, const std::optional<double>*> wanted[] = {{Prop::X, &to.x},
                                                                    {Prop::Y, &to.y},
                                                                    {Prop::ScaleX, &to.scaleX},
                                                                    {Prop::ScaleY, &to.scaleY},
                                                                    {Prop::Alpha, &to.alpha}};
    // A NaN or infinite end value is skipped like an empty one. A tween left without tracks is
    // still stored and acts as a timer for its onComplete.
    for (const auto& [prop, value] : wanted)
        if (*value && std::isfinite(**value)) tween.tracks.push_back({prop, 0, **value, false});

    // Takeover: older tweens of this clip give up the properties the new one animates; one left
    // with nothing to animate ends without its onComplete.
    auto takesOver = [&](Prop p) {
        return std::any_of(tween.tracks.begin(), tween.tracks.end(), [p](const Track& t) { return t.prop == p; });
    };
    // Compacts the vector in place, keeping its order; the keep != i test avoids moving an element
    // onto itself.
    std::size_t keep = 0;
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        Tween& old = tweens_[i];
        bool drop = false;
        // Tweens that never had tracks are passed over, so a pure timer on the same clip survives.
        // Takeover happens even if the new tween has a delay: the property then stands still until
        // the delay ends.
        if (old.key == &clip && !old.tracks.empty()) {
            std::erase_if(old.tracks, [&](const Track& t) { return takesOver(t.prop); });
            drop = old.tracks.empty();
        }
        if (drop) continue;
        if (keep != i) tweens_[keep] = std::move(old);
        ++keep;
    }
    tweens_.erase(tweens_.begin() + static_cast<std::ptrdiff_t>(keep), tweens_.end());

    // Zero, negative or non-finite durations mean a jump to the end values, made by the first
    // advance that gets past the delay, not here.
    tween.duration = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    tween.delay = std::isfinite(delay) && delay > 0 ? delay : 0;
    tween.transition = transition;
    tween.params = params;
    tween.onComplete = std::move(onComplete);
    tweens_.push_back(std::move(tween));
}

void Tweens::delayedCall(Clip& owner, double seconds, std::function<void()> fn) {
    if (!fn) return;
    Call call;
    call.owner = owner.weak_from_this();
    if (!alive(call.owner)) return;
    // Stored as a point on the shared clock, so waiting calls need no update per step. Even a call
    // with 0 seconds waits for an advance.
    call.due = now_ + (std::isfinite(seconds) && seconds > 0 ? seconds : 0);
    call.fn = std::move(fn);
    calls_.push_back(std::move(call));
}

void Tweens::advance(double seconds) {
    // Time never runs backwards, nor jumps to infinity.
    if (!(std::isfinite(seconds) && seconds > 0)) seconds = 0;
    now_ += seconds;

    // Everything due is collected before any callback runs: callbacks may add or drop tweens and
    // calls, or destroy clips. A call made from a callback waits at least for the next advance.
    std::vector<Call> due;

    std::size_t keep = 0;
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        Tween& tw = tweens_[i];
        // The locked pointer keeps the clip in existence while its properties are written.
        auto clip = tw.clip.lock();
        if (clip && !stillLoaded(clip->module())) clip.reset();
        bool finished = false;
        if (clip) {
            tw.elapsed += seconds;
            // Elapsed time includes the delay, so a step that crosses its end carries the rest
            // into the motion: delay 0.5 and a step of 0.6 leave 0.1 of movement.
            if (tw.elapsed + kSlack >= tw.delay) {
                for (Track& t : tw.tracks) {
                    if (!t.started) {
                        // Read once, just before the first write, so changes made to the clip
                        // during the delay count.
                        t.from = get(*clip, t.prop);
                        t.started = true;
                    }
                }
                const double moved = tw.elapsed - tw.delay;
                finished = tw.duration <= 0 || moved + kSlack >= tw.duration;
                // A zero duration counts as finished, which keeps it out of the division. Within
                // the slack, moved may be slightly negative, and ease then returns 0.
                const double e = finished ? 1 : ease(tw.transition, moved / tw.duration, tw.params);
                for (const Track& t : tw.tracks) set(*clip, t.prop, finished ? t.to : t.from + (t.to - t.from) * e);
            }
        }
        // The callback is moved out before its tween is removed, so when it runs, the finished
        // tween no longer counts and a follow-up can be added.
        if (finished && tw.onComplete) due.push_back({tw.clip, now_, std::move(tw.onComplete)});
        if (!clip || finished) continue;
        if (keep != i) tweens_[keep] = std::move(tw);
        ++keep;
    }
    tweens_.erase(tweens_.begin() + static_cast<std::ptrdiff_t>(keep), tweens_.end());

    std::vector<Call> ready;
    keep = 0;
    for (std::size_t i = 0; i < calls_.size(); ++i) {
        Call& c = calls_[i];
        // Both flags are worked out before the call is moved into ready, since the move empties
        // its owner.
        const bool running = alive(c.owner);
        const bool isDue = c.due <= now_ + kSlack;
        if (running && isDue) ready.push_back(std::move(c));
        if (!running || isDue) continue;
        if (keep != i) calls_[keep] = std::move(c);
        ++keep;
    }
    calls_.erase(calls_.begin() + static_cast<std::ptrdiff_t>(keep), calls_.end());
    // A long step may make several calls due: they run in the order they fell due, then were made.
    std::stable_sort(ready.begin(), ready.end(), [](const Call& a, const Call& b) { return a.due < b.due; });
    // Completions of tweens run ahead of the delayed calls of the same step, whatever their due
    // times.
    std::move(ready.begin(), ready.end(), std::back_inserter(due));

    // An earlier callback may have destroyed a later one's clip or unloaded its module.
    for (Call& d : due)
        if (alive(d.owner)) d.fn();
}

// Frees dead entries, and whatever their callbacks captured, without moving time. The queries
// below skip dead entries themselves, so their answers do not depend on it.
void Tweens::dropDead() {
    std::erase_if(tweens_, [](const Tween& t) { return !alive(t.clip); });
    std::erase_if(calls_, [](const Call& c) { return !alive(c.owner); });
}

// The address alone is not enough: a new clip may be given the address of a destroyed one whose
// tween is still listed.
bool Tweens::tweening(const Clip& clip) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const Tween& t) { return t.key == &clip && alive(t.clip); });
}

std::size_t Tweens::count() const {
    return static_cast<std::size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return alive(t.clip); }));
}

std::optional<double> Tweens::nextCallIn() const {
    std::optional<double> soonest;
    for (const Call& c : calls_)
        if (alive(c.owner)) soonest = std::min(soonest.value_or(c.due), c.due);
    if (!soonest) return std::nullopt;
    // With the clock at 2 and calls due at 2.5 and 3, the answer is 0.5.
    return std::max(0.0, *soonest - now_);
}

std::size_t Tweens::pendingCalls() const {
    return static_cast<std::size_t>(
        std::count_if(calls_.begin(), calls_.end(), [](const Call& c) { return alive(c.owner); }));
}

}  // namespace stage
