#include "stage/Tween.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "stage/Clip.h"
#include "stage/Module.h"

namespace stage {

namespace {

// Time sums 1/60 steps, so a second of ticks may fall a hair short of 1.0; this much slack keeps
// a one-second wait from slipping to the 61st tick.
constexpr double kSlack = 1e-9;

}  // namespace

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
