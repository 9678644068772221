// The multi-select pages through the course's own modules: chips chosen and unchosen by real
// clicks, the check's clean-up of wrong picks, the popups, try-again, the unwired chips of the
// unit 2 review page and the word-sound buttons of its pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OtherPage.h"
#include "exercises/other/MultiSelect.h"

namespace {

using exercises::chipName;
using exercises::MultiSelect;
using othertest::OtherPage;

class MultiSelectPage : public OtherPage {
public:
    using OtherPage::OtherPage;

    MultiSelect& engine() { return script<MultiSelect>(); }
    stage::Clip& chip(int n) { return at(chipName(n)); }
    void pick(std::initializer_list<int> chips) {
        for (const int n : chips) h.click(chip(n));
    }
    void pickAllRight() {
        for (int n = 0; n < engine().row().wired; ++n)
            if (exercises::holds(engine().row().rightAns, n)) h.click(chip(n));
    }
    void check() { click("checkBtn"); }
    // The frames the wired chips show, "ch0" first.
    std::vector<int> frames() {
        std::vector<int> out;
        for (int n = 0; n < engine().row().wired; ++n) out.push_back(chip(n).currentFrame());
        return out;
    }
};

// Unit 5 activities: eight chips, ch0 and ch4 wrong, no word-sound buttons.
struct Unit5 : MultiSelectPage {
    Unit5() : MultiSelectPage(5, "activities", "exe_a1_9") {}
};

TEST(MultiSelect, AFreshPageTakesNoCheckAndAnEmptyAnswerIsWrong) {
    Unit5 p;
    EXPECT_EQ(p.frames(), std::vector<int>(8, 1));
    p.check();
    EXPECT_EQ(p.wrong(), nullptr);
    EXPECT_EQ(p.good(), nullptr);

    p.pick({3, 3});  // chosen and unchosen again
    EXPECT_EQ(p.chip(3).currentFrame(), 1);
    p.check();
    ASSERT_NE(p.wrong(), nullptr);
    EXPECT_EQ(p.wrong()->currentFrame(), 2);
    EXPECT_TRUE(p.engine().yourAns.empty());
}

TEST(MultiSelect, ChipsWaitOnTheirFrameWhileTheClockRuns) {
    Unit5 p;
    p.pick({1});
    p.h.tick(10);
    EXPECT_EQ(p.frames(), (std::vector<int>{1, 2, 1, 1, 1, 1, 1, 1}));
}

TEST(MultiSelect, ACheckUnchoosesEveryWrongPickAtOnceAndTheSameAnswerIsThenRight) {
    Unit5 p;
    // Wrong picks chosen one after another, among the right ones.
    p.pick({1, 0, 4, 2, 3, 5, 6, 7});
    p.check();
    ASSERT_NE(p.wrong(), nullptr);
    EXPECT_EQ(p.frames(), (std::vector<int>{1, 2, 2, 2, 1, 2, 2, 2}));
    EXPECT_EQ(p.engine().yourAns, (std::vector<std::string>{"ch1", "ch2", "ch3", "ch5", "ch6", "ch7"}));

    p.close(p.wrong());
    p.check();
    ASSERT_NE(p.good(), nullptr);
    EXPECT_TRUE(othertest::standsAt(*p.good(), {-14.05, -100}));
    EXPECT_FALSE(p.at("checkBtn").mouseEnabled());
    EXPECT_TRUE(p.at("againBtn").mouseEnabled());
    for (int n = 0; n < 8; ++n) EXPECT_FALSE(p.chip(n).mouseEnabled()) << n;

    // Closing `Good` leaves the page solved: the chips locked, the check inert.
    p.close(p.good());
    EXPECT_EQ(p.good(), nullptr);
    EXPECT_FALSE(p.chip(0).mouseEnabled());
    EXPECT_FALSE(p.at("checkBtn").mouseEnabled());
}

TEST(MultiSelect, SomeRightPicksChangeNoChipAndEachCheckShowsTheNextFrame) {
    Unit5 p;
    p.pick({7, 2});
    for (int frame : {2, 3, 4}) {
        p.check();
        ASSERT_NE(p.wrong(), nullptr);
        EXPECT_EQ(p.wrong()->currentFrame(), frame);
        EXPECT_EQ(p.frames(), (std::vector<int>{1, 1, 2, 1, 1, 1, 1, 2}));
        p.close(p.wrong());
    }
    // In any order: the rest of the right chips make the answer right.
    p.pick({6, 1, 5, 3});
    p.check();
    EXPECT_NE(p.good(), nullptr);
}

TEST(MultiSelect, TryAgainStartsTheAttemptsAndTheChipsAfresh) {
    Unit5 p;
    p.check();
    p.pick({0});
    p.check();
    p.close(p.wrong());
    p.pick({1, 2, 3, 5, 6, 7});
    p.check();
    ASSERT_NE(p.good(), nullptr);
    // The popup closed first, try-again then has nothing to remove.
    p.close(p.good());
    p.click("againBtn");
    EXPECT_EQ(p.exercise().fullAnswer, nullptr);
    EXPECT_EQ(p.exercise().feedBack, nullptr);
    EXPECT_EQ(p.engine().counter, 1);
    EXPECT_EQ(p.frames(), std::vector<int>(8, 1));
    EXPECT_TRUE(p.engine().yourAns.empty());
    EXPECT_FALSE(p.at("againBtn").mouseEnabled());
    // The check is inert until a chip is clicked, and then counts from frame 2 again.
    EXPECT_FALSE(p.at("checkBtn").hasListener(stage::EventType::Click, "finalResult"));
    EXPECT_FALSE(p.at("checkBtn").mouseEnabled());
    p.pick({4});
    p.check();
    ASSERT_NE(p.wrong(), nullptr);
    EXPECT_EQ(p.wrong()->currentFrame(), 2);
    EXPECT_EQ(p.chip(4).currentFrame(), 1);
}

// Unit 2 review: twenty wired chips, one right of each pair, ten more placed as examples.
TEST(MultiSelect, TheUnwiredChipsOfUnit2ReviewNeverReactAndNeverCount) {
    MultiSelectPage p(2, "review", "exe_a_10");
    for (int n = 20; n < 30; ++n) {
        p.h.click(p.chip(n));
        EXPECT_EQ(p.chip(n).currentFrame(), 1) << n;
    }
    p.h.tick(5);
    EXPECT_TRUE(p.engine().yourAns.empty());
    p.pickAllRight();
    p.check();
    ASSERT_NE(p.good(), nullptr);
    EXPECT_TRUE(othertest::standsAt(*p.good(), {-14.1, -100}));
    EXPECT_EQ(p.engine().rightAns.size(), 10u);
    // Try-again leaves the examples as they were.
    p.close(p.good());
    p.click("againBtn");
    for (int n = 20; n < 30; ++n) EXPECT_EQ(p.chip(n).currentFrame(), 1) << n;
}

TEST(MultiSelect, Unit2ReviewButtonsStopEverySoundFirstAndReadAllDigits) {
    MultiSelectPage p(2, "review", "exe_a_10");
    const std::string sounds = p.unitFolder() + "sounds/review/";
    // The review module's opening sound plays on; the first press silences it too.
    ASSERT_EQ(p.h.playing().size(), 1u);
    ASSERT_NE(p.h.playing()[0], sounds + "word1.mp3");
    p.h.press(p.at("word1"));
    p.h.release(p.at("word1"));
    EXPECT_EQ(p.h.playing(), std::vector<std::string>{sounds + "word1.mp3"});
    p.h.press(p.at("word15"));
    EXPECT_EQ(p.h.playing(), std::vector<std::string>{sounds + "word15.mp3"});
}

TEST(MultiSelect, Unit9ButtonsGrowOnReleaseAndStayGrown) {
    MultiSelectPage p(9, "activities", "exe_a2_21");
    p.h.press(p.at("word0"));
    EXPECT_DOUBLE_EQ(p.at("word0").scaleX(), 1.1);
    p.h.release(p.at("word1"));
    EXPECT_DOUBLE_EQ(p.at("word0").scaleX(), 1.2);
    EXPECT_DOUBLE_EQ(p.at("word0").scaleY(), 1.2);
    EXPECT_DOUBLE_EQ(p.at("word1").scaleX(), 1);
    p.h.tick(30);
    EXPECT_DOUBLE_EQ(p.at("word0").scaleX(), 1.2);
}

TEST(MultiSelect, AChipClickLeavesAWordPlayingAndACheckCutsIt) {
    MultiSelectPage p(1, "activities", "exe_a1_9");
    const std::string word = p.unitFolder() + "sounds/activities/word2.mp3";
    p.h.press(p.at("word2"));
    p.h.release(p.at("word2"));
    p.pick({0});
    EXPECT_EQ(p.h.playing(), std::vector<std::string>{word});
    p.check();
    EXPECT_TRUE(p.h.playing().empty());
    // The buttons still play after a right answer.
    p.close(p.wrong());
    p.pickAllRight();
    p.pick({0});  // ch0, chosen before the check, was unchosen by that: chosen again
    p.check();
    ASSERT_NE(p.good(), nullptr);
    p.close(p.good());
    p.h.press(p.at("word4"));
    EXPECT_EQ(p.h.playing(), std::vector<std::string>{p.unitFolder() + "sounds/activities/word4.mp3"});
}

}  // namespace
