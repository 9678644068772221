// Tweens of a clip's placement and alpha over seconds with named transitions, and delayed calls.
// A new tween of a property takes it over from its current value; delayed calls run once and
// never cancel one another. Both end with the module of the clip they belong to.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "stage/Easing.h"

namespace stage {

class Clip;

// End values; properties left empty are not tweened.
struct TweenTo {
    std::optional<double> x{}, y{}, scaleX{}, scaleY{}, alpha{};
};

class Tweens {
public:
    // Starts tweening `clip` to `to` over `seconds` after `delay` seconds; each property starts
    // from its value when the tween starts moving it. `onComplete` runs once at the end.
    void add(Clip& clip, const TweenTo& to, double seconds, std::string_view transition, const TweenParams& params = {},
             double delay = 0, std::function<void()> onComplete = {});
    // Runs `fn` once, `seconds` from now. Ends with `owner` and with its module.
    void delayedCall(Clip& owner, double seconds, std::function<void()> fn);
    // Moves every tween and delayed call on by `seconds`.
    void advance(double seconds);
    // Forgets the tweens and calls of clips that are gone or whose module is unloaded.
    void dropDead();
    bool tweening(const Clip& clip) const;
    // Tweens still running or waiting for their delay.
    std::size_t count() const;
    std::size_t pendingCalls() const;
    // Seconds until the first delayed call still alive falls due (0 if one is due now); empty when
    // none waits.
    std::optional<double> nextCallIn() const;

private:
    enum class Prop { X, Y, ScaleX, ScaleY, Alpha };
    struct Track {
        Prop prop;
        double from = 0, to = 0;
        bool started = false;
    };
    struct Tween {
        std::weak_ptr<Clip> clip;
        const Clip* key = nullptr;
        std::vector<Track> tracks;
        double delay = 0, duration = 0, elapsed = 0;
        std::string transition;
        TweenParams params;
        std::function<void()> onComplete;
    };
    struct Call {
        std::weak_ptr<Clip> owner;
        double due = 0;
        std::function<void()> fn;
    };
    static double get(const Clip& c, Prop p);
    static void set(Clip& c, Prop p, double v);
    static bool alive(const std::weak_ptr<Clip>& c);

    std::vector<Tween> tweens_;
    std::vector<Call> calls_;
    double now_ = 0;
};

}  // namespace stage
