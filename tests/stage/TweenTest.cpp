/*
 * Checks the easing curves as plain functions, then the tweens and delayed calls that a stage runs
 * on its clips. The curve tests compare ease() with values worked out by hand and feed it times
 * and parameters outside the normal range. The others add tweens or calls, step the stage's Tweens
 * by fixed sixtieths of a second, and read the clips and a shared log of callbacks. Tick counts
 * therefore stand for exact moments: 30 ticks are half a second, and many checks sit one tick
 * before and one tick after something falls due.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "stage/Audio.h"
#include "stage/Module.h"
#include "stage/Stage.h"
#include "stage/System.h"
#include "stage/Tween.h"

namespace {

using stage::ease;
using stage::TweenParams;
using stage::TweenTo;

// Spells out the properties a test tweens: To().x(100).alpha(0).
struct To {
    // Each setter writes one field and returns the object for chaining. A property that is not
    // named stays unset in the TweenTo, so the tween leaves it alone.
    TweenTo to;
    To& x(double v) {
        to.x = v;
        return *this;
    }
    To& y(double v) {
        to.y = v;
        return *this;
    }
    To& scaleX(double v) {
        to.scaleX = v;
        return *this;
    }
    To& alpha(double v) {
        to.alpha = v;
        return *this;
    }
    // Lets a chain of setters be passed straight to add(), which takes a TweenTo.
    operator const TweenTo&() const { return to; }
};

// Gives 36 names: six single ones, plus ten families in three phases each. "noSuchCurve" is among
// them because an unknown name must behave as a curve too, namely as linear.
std::vector<std::string> allCurveNames() {
    std::vector<std::string> names{"linear", "easeNone", "easeIn", "easeOut", "easeInOut", "noSuchCurve"};
    for (const char* family : {"Quad", "Cubic", "Quart", "Quint", "Sine", "Expo", "Circ", "Elastic", "Back", "Bounce"})
        for (const char* phase : {"In", "Out", "InOut"}) names.push_back(std::string("ease") + phase + family);
    return names;
}

TEST(TweenEase, EveryCurveHitsItsEndpointsExactly) {
    for (const auto& name : allCurveNames()) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ease(name, 0), 0.0);
        EXPECT_EQ(ease(name, 1), 1.0);
        // Times outside 0 to 1 are clamped, so -3 gives the start and 4 gives the end, also for
        // the curves that swing past their ends on the way.
        EXPECT_EQ(ease(name, -3), 0.0);
        EXPECT_EQ(ease(name, 4), 1.0);
    }
}

TEST(TweenEase, NamesResolveToTheirCurve) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        double t;
        TweenParams params;
        double expected;
    };
    // Names ignore case, and a phase without a family means Quad: "easeIN" at 0.5 is 0.5 * 0.5 =
    // 0.25, and "easeInOut" at 0.25 is 2 * 0.0625 = 0.125. The parameters are overshoot, amplitude
    // and period, in that order. With amplitude 2 and period 0.3, elastic out at 0.1 is at a crest
    // of 1 + 2 * 2^-1 = 2. Back with overshoot 0 is the plain cube, 0.125 at 0.5. A time that is
    // not a number counts as 0.
    const Case cases[] = {
        {"easeInQuad", 0.5, {}, 0.25},
        {"easeIN", 0.5, {}, 0.25},
        {"easeOut", 0.5, {}, 0.75},
        {"easeInOut", 0.25, {}, 0.125},
        {"easeOutCubic", 0.5, {}, 0.875},
        {"easeInQuart", 0.5, {}, 0.0625},
        {"easeInOutQuint", 0.25, {}, 0.015625},
        {"easeOutSine", 1.0 / 3, {}, 0.5},
        {"easeOutExpo", 0.1, {}, 0.5},
        {"easeInCirc", 0.6, {}, 0.2},
        {"easeOutBounce", 0.5, {}, 0.765625},
        {"easeInBounce", 0.5, {}, 0.234375},
        // Elastic out peaks above 1: with the default period 0.3 the first crest is at t = 0.15.
        {"easeOutElastic", 0.15, {}, 1 + std::pow(2, -1.5)},
        {"easeoutelastic", 0.15, {}, 1 + std::pow(2, -1.5)},
        {"easeOutElastic", 0.15, {3.0, std::nullopt, std::nullopt}, 1 + std::pow(2, -1.5)},  // overshoot ignored
        {"easeOutElastic", 0.15, {std::nullopt, 0.5, std::nullopt}, 1 + std::pow(2, -1.5)},  // amplitude < 1 is 1
        {"easeOutElastic", 0.1, {std::nullopt, 2.0, 0.3}, 2},
        {"EASEINOUTBACK", 0.1, {}, -0.037518552},
        {"easeInBack", 0.5, {0.0, std::nullopt, std::nullopt}, 0.125},
        {"linear", 0.3, {}, 0.3},
        {"easeNone", 0.3, {}, 0.3},
        {"noSuchCurve", 0.3, {}, 0.3},
        {"easeInQuad", nan, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(ease(c.name, c.t, c.params), c.expected, 1e-9) << "t=" << c.t;
    }
}

TEST(TweenEase, AbsurdParametersFallBackToDefaultsAndStayFinite) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Covers values that are huge, zero, negative, not a number, infinite, and so tiny that
    // dividing by them overflows.
    const TweenParams absurd[] = {
        {5000.0, 5000.0, 5000.0}, {std::nullopt, 0.0, 0.0}, {-2.0, -2.0, -2.0},
        {nan, nan, nan},          {inf, inf, inf},          {-inf, 1e-320, 1e-320},
    };
    for (const auto& name : allCurveNames()) {
        SCOPED_TRACE(name);
        for (const auto& p : absurd) {
            for (int i = 0; i <= 100; ++i) {
                // The 101 steps include 0 and 1 themselves, where the endpoints have to hold under
                // absurd parameters as well.
                const double t = i / 100.0;
                const double v = ease(name, t, p);
                ASSERT_TRUE(std::isfinite(v)) << "t=" << t;
                // Amplitudes below 1 are 1, so every absurd set of values is the default curve.
                ASSERT_DOUBLE_EQ(v, ease(name, t)) << "t=" << t;
            }
        }
    }
}

// Drives only the Tweens of a real stage, without loading a module, so a clip moves only when a
// test calls tick() or advance().
class TweenTest : public ::testing::Test {
protected:
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i) tweens().advance(1.0 / 60);
    }
    stage::Tweens& tweens() { return stage->tweens(); }

    // The audio device and the system are handed to the stage, so they are declared before it and,
    // as members go in reverse order, destroyed after it.
    stage::SilentAudioDevice audio;
    stage::NullSystem system;
    std::shared_ptr<stage::Stage> stage = stage::Stage::create(COURSE_APP_DIR, audio, system);
    std::vector<std::string> log;
};

TEST_F(TweenTest, NewTweenTakesOverAPropertyHalfway) {
    auto c = stage->makeClip();
    c->setScaleX(0);
    tweens().add(*c, To().x(100).scaleX(1), 1, "linear", {}, 0, [&] { log.push_back("first"); });
    tick(30);
    // Thirty ticks are half of the one-second tween, so scaleX has gone from 0 to 0.5.
    EXPECT_NEAR(c->scaleX(), 0.5, 1e-9);

    tweens().add(*c, To().scaleX(2), 1, "linear", {}, 0, [&] { log.push_back("second"); });
    tick();
    EXPECT_NEAR(c->scaleX(), 0.5 + 1.5 / 60, 1e-9);  // from the value it had, not from 0 or 1
    // Brings the first tween to 60 ticks, its end, and the second to 30, its middle: 0.5 + 1.5 *
    // 0.5 = 1.25.
    tick(29);
    // The first tween kept x and ended with it, but no longer set scaleX to its end value 1.
    EXPECT_EQ(c->x(), 100);
    EXPECT_NEAR(c->scaleX(), 1.25, 1e-9);
    // Losing one property does not silence a tween: the first still drove x, so its callback runs.
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    tick(30);
    EXPECT_EQ(c->scaleX(), 2);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(tweens().tweening(*c));
}

TEST_F(TweenTest, TweenLeftWithNothingEndsWithoutOnComplete) {
    auto c = stage->makeClip();
    tweens().add(*c, To().x(100), 1, "linear", {}, 0, [&] { log.push_back("old"); });
    tick(10);
    // Delayed, not yet moving: it still takes x over at once, and the old tween goes.
    tweens().add(*c, To().x(-50), 0.5, "easeOutBack", {}, 0.5, [&] { log.push_back("new"); });
    const double xWhenTakenOver = c->x();
    // These 30 ticks are the new tween's delay. The clip stands still, since the old tween no
    // longer drives x and the new one has yet to start.
    tick(30);
    EXPECT_EQ(c->x(), xWhenTakenOver);
    tick(30);
    EXPECT_EQ(c->x(), -50);
    // Runs well past the moment the old tween would have ended, so the log shows that its callback
    // is gone and not just late.
    tick(60);
    EXPECT_EQ(log, std::vector<std::string>{"new"});
}

TEST_F(TweenTest, DelayedTweenStartsFromTheValueWhenItStartsMoving) {
    auto c = stage->makeClip();
    tweens().add(*c, To().y(10), 1, "linear", {}, 0.5);
    EXPECT_TRUE(tweens().tweening(*c));
    // Set during the delay, so the tween has to read its start value later than add(). Halfway it
    // is then 4 + (10 - 4) * 0.5 = 7, where a start value of 0 would give 5.
    c->setY(4);
    tick(30);
    EXPECT_NEAR(c->y(), 4, 1e-9);
    tick(30);
    EXPECT_NEAR(c->y(), 7, 1e-9);
}

TEST_F(TweenTest, ZeroDurationSetsTheEndAtTheFirstAdvanceAfterTheDelay) {
    auto now = stage->makeClip();
    auto later = stage->makeClip();
    tweens().add(*now, To().alpha(0), 0, "easeInQuad", {}, 0, [&] { log.push_back("now"); });
    // A negative duration counts as zero, and the delay still applies.
    tweens().add(*later, To().alpha(0.25), -1, "easeInQuad", {}, 0.5, [&] { log.push_back("later"); });
    tick();
    EXPECT_EQ(now->alpha(), 0);
    EXPECT_EQ(later->alpha(), 1);
    // Makes 29 ticks in all, one short of the half-second delay, so alpha must still be untouched.
    tick(28);
    EXPECT_EQ(later->alpha(), 1);
    tick();
    EXPECT_EQ(later->alpha(), 0.25);
    EXPECT_EQ(log, (std::vector<std::string>{"now", "later"}));
}

TEST_F(TweenTest, DelayedCallsNeverCancelOneAnother) {
    auto c = stage->makeClip();
    int runs = 0;
    const auto fn = [&] { ++runs; };
    // The same clip, delay and function twice must give two separate entries, not one that
    // replaces the other.
    tweens().delayedCall(*c, 1, fn);
    tweens().delayedCall(*c, 1, fn);
    tick(18);
    tweens().delayedCall(*c, 1, fn);  // due at 1.3 s
    EXPECT_EQ(tweens().pendingCalls(), 3u);
    // Stands at tick 59, one before the first two calls fall due. The third was added at tick 18
    // and waits until 18 + 60 = 78.
    tick(41);
    EXPECT_EQ(runs, 0);
    tick();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(tweens().pendingCalls(), 1u);
    tick(17);
    EXPECT_EQ(runs, 2);
    tick();
    EXPECT_EQ(runs, 3);
    // Two more seconds show that each call runs once and does not repeat.
    tick(120);
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(tweens().pendingCalls(), 0u);
}

TEST_F(TweenTest, CallsMadeFromCallbacksWaitForALaterAdvance) {
    auto c = stage->makeClip();
    tweens().delayedCall(*c, 0.5, [&] {
        log.push_back("outer");
        // Even a delay of 0 waits for the next advance. If it ran in the same one, a callback that
        // keeps scheduling itself with no delay would never let advance() return.
        tweens().delayedCall(*c, 0, [&] { log.push_back("zero"); });
        tweens().delayedCall(*c, 0.5, [&] { log.push_back("half"); });
    });
    tick(30);
    EXPECT_EQ(log, std::vector<std::string>{"outer"});
    tick();
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "zero"}));
    // With the tick before, 29 ticks have passed since "outer" ran. The "half" call counts from
    // that moment and needs 30.
    tick(28);
    EXPECT_EQ(log.size(), 2u);
    tick();
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "zero", "half"}));
}

TEST_F(TweenTest, OneLongStepRunsCallsInTheOrderTheyFellDue) {
    auto c = stage->makeClip();
    tweens().delayedCall(*c, 2, [&] { log.push_back("two"); });
    tweens().delayedCall(*c, 1, [&] { log.push_back("one"); });
    tweens().delayedCall(*c, 2, [&] { log.push_back("two again"); });
    // One step passes all three due times. The calls run by due time, and those due together run
    // in the order they were added, so "two" comes before "two again".
    tweens().advance(5);
    EXPECT_EQ(log, (std::vector<std::string>{"one", "two", "two again"}));
}

TEST_F(TweenTest, CallbacksRunInOrderAndMayChainTweens) {
    auto a = stage->makeClip();
    auto b = stage->makeClip();
    auto c = stage->makeClip();
    tweens().add(*a, To().x(100), 1, "easeInOutSine", {}, 0, [&] {
        log.push_back("a");
        // Adds a tween to the same clip and property from inside the callback of the one just
        // ending, so the list of tweens must allow additions while it is being advanced.
        tweens().add(*a, To().x(0), 0.5, "linear", {}, 0, [&] { log.push_back("a back"); });
    });
    tweens().add(*b, To().x(100), 0.5, "linear", {}, 0, [&] { log.push_back("b"); });
    tweens().add(*c, To().x(100), 1, "easeOutBounce", {}, 0, [&] { log.push_back("c"); });
    tweens().delayedCall(*c, 1, [&] { log.push_back("call"); });
    tick(60);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a", "c", "call"}));
    // The chained tween is already registered but has not moved yet: x keeps the end value of the
    // first one until the next tick.
    EXPECT_EQ(a->x(), 100);
    EXPECT_TRUE(tweens().tweening(*a));
    tick(30);
    EXPECT_EQ(a->x(), 0);
    EXPECT_EQ(log.back(), "a back");
}

TEST_F(TweenTest, NothingRunsForAnUnloadedModuleOrADestroyedClip) {
    // This module has no content. It is there only so that a clip can belong to something that
    // gets unloaded.
    auto module = std::make_shared<stage::Module>("contents/unit", stage::ModuleData{}, nullptr);
    auto ofModule = stage->makeClip(module);
    auto doomed = stage->makeClip();
    auto killer = stage->makeClip();
    tweens().add(*ofModule, To().x(100), 1, "linear", {}, 0, [&] { log.push_back("module tween"); });
    tweens().delayedCall(*ofModule, 1, [&] { log.push_back("module call"); });
    tweens().add(*doomed, To().y(100), 2, "linear", {}, 0, [&] { log.push_back("doomed tween"); });
    // Due in the same advance as the call that destroys its owner: it must not run.
    tweens().delayedCall(*killer, 1, [&] { doomed.reset(); });
    tweens().delayedCall(*doomed, 1, [&] { log.push_back("doomed call"); });
    tweens().delayedCall(*doomed, 1.5, [&] { log.push_back("doomed later"); });

    tick(30);
    // The test still holds ofModule, so the clip outlives this call, and what stops its tween and
    // call is the unloading of the module alone.
    module->unload();
    const double xAtUnload = ofModule->x();
    // Goes on to 3 s in all, past the latest end here, the two-second tween, so whatever was going
    // to run has had its chance.
    tick(150);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(ofModule->x(), xAtUnload);
    EXPECT_FALSE(tweens().tweening(*ofModule));
    // Entries whose owner is gone may stay until they are swept, so the count is read only after
    // this.
    tweens().dropDead();
    EXPECT_EQ(tweens().pendingCalls(), 0u);
}

}  // namespace
