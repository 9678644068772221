// What keeps the clock busy: the stage tells a loop how many ticks would do nothing, so that it can
// sleep through them, and lets them pass at once without changing what happens when.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "stage/Loader.h"
#include "stage/Sound.h"
#include "stage/Stage.h"
#include "support/Harness.h"

namespace {

using Idle = std::optional<std::uint64_t>;

constexpr const char* kModule = R"({"format":1,"root":"Root","symbols":{
  "Root":{"children":[{"symbol":"Spin","name":"spin"}]},
  "Spin":{"frames":4,"children":[{"shape":[{"rect":[0,0,10,10],"fill":"#ff0000"}],"frames":[1,2]}]}}})";

struct IdleScene {
    support::TempAppDir app;
    support::Harness h{app.path()};
    stage::Stage& st = h.stage();
    stage::Clip* spin = nullptr;

    IdleScene() {
        app.write("root.json", kModule);
        app.copy("tone.mp3", "tone.mp3");
        spin = h.openMain("root")->child("spin");
        spin->stop();
    }
};

struct IdleCase {
    const char* name;
    std::function<void(IdleScene&)> start;
    Idle expected;
};

void PrintTo(const IdleCase& c, std::ostream* os) { *os << c.name; }

const IdleCase kCases[] = {
    {"NothingIsDue", [](IdleScene&) {}, std::nullopt},
    {"AClipPlaysItsFrames", [](IdleScene& s) { s.spin->play(); }, 0},
    {"AHiddenClipPlaysAllTheSame",
     [](IdleScene& s) {
         s.spin->setVisible(false);
         s.spin->play();
     },
     0},
    {"ATweenRuns", [](IdleScene& s) { s.st.tweens().add(*s.spin, {.x = 100}, 1, "linear"); }, 0},
    {"APerFrameHandlerListens",
     [](IdleScene& s) { s.spin->addListener(stage::EventType::EnterFrame, *s.spin, "onTick", [](stage::Event&) {}); },
     0},
    {"ASoundPlays", [](IdleScene& s) { s.st.loadSound(s.st, "tone.mp3")->play(); }, 0},
    {"AModuleLoads",
     [](IdleScene& s) {
         auto loader = s.st.makeLoader(s.st);
         s.st.addChild(loader);
         loader->load("root");
     },
     0},
    // The call runs on the 60th tick, which reaches one second; the 59 before it do nothing.
    {"OnlyADelayedCallWaits", [](IdleScene& s) { s.st.tweens().delayedCall(*s.spin, 1, [] {}); }, 59},
    {"TheSoonestOfTwoCallsCounts",
     [](IdleScene& s) {
         s.st.tweens().delayedCall(*s.spin, 2, [] {});
         s.st.tweens().delayedCall(*s.spin, 0.5, [] {});
     },
     29},
};

class IdleTicks : public ::testing::TestWithParam<IdleCase> {};

TEST_P(IdleTicks, CountWhatNeedsTheClock) {
    IdleScene s;
    ASSERT_NE(s.spin, nullptr);
    s.h.tick();
    GetParam().start(s);
    EXPECT_EQ(s.st.idleTicks(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Stage, IdleTicks, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(IdleClock, SkippingIdleTicksRunsADelayedCallOnTheSameTickAsTickingThrough) {
    // Two stages side by side: one ticks every tick, the other skips what the stage says is idle.
    IdleScene ticked, skipped;
    std::uint64_t ranAt[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        IdleScene& s = i == 0 ? ticked : skipped;
        s.st.tweens().delayedCall(*s.spin, 2.5, [&, i, st = &s.st] { ranAt[i] = st->ticks(); });
    }
    for (int t = 0; t < 200; ++t) ticked.h.tick();
    while (!ranAt[1]) {
        const Idle idle = skipped.st.idleTicks();
        ASSERT_TRUE(idle);
        skipped.st.skipTicks(*idle);
        skipped.h.tick();
    }
    EXPECT_EQ(ranAt[0], 150u);
    EXPECT_EQ(ranAt[1], ranAt[0]);
    EXPECT_EQ(skipped.st.idleTicks(), std::nullopt);
}

}  // namespace
