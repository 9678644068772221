// The conventions every exercise page shares, seen on a single-choice page of the tests' own: the
// attempt counter read as the frame of `Wrong`, the check and try-again buttons armed and inert,
// the check button locked after a full right answer, popups above everything, and the sounds
// each `soundStopMode` stops.
#include <gtest/gtest.h>

#include <string>

#include "ChoiceFixture.h"
#include "exercises/choice/SingleChoice.h"

namespace {

using choicetest::ChoiceFixture;
using exercises::ChoicePage;
using exercises::SoundStopMode;
using stage::Clip;

// The digits of "21" are the right choices in question order: choice 2 for question 1 and choice 1
// for question 2, so ch12 and ch21 are right. The two popup points differ in both coordinates, so
// a popup put at the other's point fails. The fixture's class factory keeps a reference to the
// row, which at namespace scope outlives every fixture.
const ChoicePage kPage = [] {
    ChoicePage row = choicetest::testRow("Conventions", 2, 2, "21");
    row.selectorDepth = exercises::SelectorDepth::Bottom;
    row.goodPos = {-17.5, -3};
    row.wrongPos = {-13.8, -100.05};
    return row;
}();

// Works from a fresh page or over an earlier wrong choice, since ch12 replaces ch11 as the answer
// to question 1. It leaves `Good` open, so a caller must close it before clicking anything
// beneath.
void answerRight(ChoiceFixture& f) {
    f.click("ch12");
    f.click("ch21");
    f.click("checkBtn");
}

// Question 2 may stay unanswered: one answer is enough to arm the check, and an incomplete page is
// judged wrong.
void answerWrong(ChoiceFixture& f) {
    f.click("ch11");
    f.click("checkBtn");
}

TEST(ExerciseConventions, WrongFramesCountAttemptsAndStartAgainAfterTryAgain) {
    ChoiceFixture f(kPage);
    EXPECT_EQ(f.engine().counter, 1);
    answerWrong(f);
    ASSERT_NE(f.wrong(), nullptr);
    EXPECT_EQ(f.wrong()->currentFrame(), 2);
    // The popup has six frames, so it must stand still for its frame to keep showing the attempt
    // count.
    EXPECT_FALSE(f.wrong()->playing());
    EXPECT_EQ(f.engine().feedBack.get(), f.wrong());
    EXPECT_DOUBLE_EQ(f.wrong()->x(), -13.8);
    EXPECT_DOUBLE_EQ(f.wrong()->y(), -100.05);
    f.closeTopPopup();
    EXPECT_EQ(f.engine().feedBack, nullptr);
    EXPECT_TRUE(f.armed("checkBtn")) << "closing Wrong leaves the check armed";
    EXPECT_FALSE(f.armed("againBtn")) << "a wrong check never arms try-again";

    f.click("checkBtn");
    EXPECT_EQ(f.wrong()->currentFrame(), 3);
    f.closeTopPopup();
    // Past the last frame the popup shows its last one.
    for (int n = 0; n < 6; ++n) {
        f.click("checkBtn");
        f.closeTopPopup();
    }
    // The ninth wrong check: the counter went from 1 to 2 and 3, then to 9 in the loop, and
    // reaches 10 here, while the popup stays on frame 6.
    f.click("checkBtn");
    EXPECT_EQ(f.engine().counter, 10);
    EXPECT_EQ(f.wrong()->currentFrame(), 6);
    f.closeTopPopup();

    answerRight(f);
    ASSERT_NE(f.good(), nullptr);
    EXPECT_DOUBLE_EQ(f.good()->x(), -17.5);
    EXPECT_DOUBLE_EQ(f.good()->y(), -3);
    f.closeTopPopup();
    f.click("againBtn");
    EXPECT_EQ(f.engine().counter, 1);
    answerWrong(f);
    EXPECT_EQ(f.wrong()->currentFrame(), 2);
}

TEST(ExerciseConventions, CheckInertBeforeTheFirstAnswerAndAfterTryAgain) {
    ChoiceFixture f(kPage);
    EXPECT_FALSE(f.armed("checkBtn"));
    // `armed` is false as soon as one of its three conditions fails, so the hand cursor, and
    // further down the listener, are also checked by themselves.
    EXPECT_FALSE(f.at("checkBtn").handCursor());
    f.click("checkBtn");
    EXPECT_EQ(f.wrong(), nullptr);
    EXPECT_EQ(f.good(), nullptr);

    answerRight(f);
    f.closeTopPopup();
    f.click("againBtn");
    EXPECT_FALSE(f.at("checkBtn").handCursor());
    EXPECT_FALSE(f.at("checkBtn").hasListener(stage::EventType::Click));
    EXPECT_FALSE(f.armed("againBtn"));
    // Try-again hides the selector but keeps it as a child of the page, so the lookup by name
    // still finds it.
    EXPECT_EQ(f.page().child("selector1")->visible(), false);
    f.click("ch12");
    EXPECT_TRUE(f.armed("checkBtn"));
}

TEST(ExerciseConventions, TryAgainInertBeforeGood) {
    ChoiceFixture f(kPage);
    EXPECT_FALSE(f.armed("againBtn"));
    f.click("againBtn");
    f.click("ch12");
    answerWrong(f);
    f.closeTopPopup();
    f.click("againBtn");
    // ch12 and then ch11 answered the same question, so one entry remains and holds the later
    // choice. A reset would have emptied it and put the counter back to 1 instead of 2.
    EXPECT_EQ(f.engine().yourAns.size(), 1u) << "try-again did nothing";
    EXPECT_EQ(f.engine().yourAns[0], "1");
    EXPECT_EQ(f.engine().counter, 2);
}

TEST(ExerciseConventions, DoneStateThenTryAgainWithAndWithoutLock) {
    for (const bool lock : {true, false}) {
        static ChoicePage row;
        // The row is static because the fixture refers to it rather than copying it; it is changed
        // only before the pass's own fixture is built.
        row = kPage;
        row.lockCheckBtn = lock;
        ChoiceFixture f(row);
        answerRight(f);
        ASSERT_NE(f.good(), nullptr);
        EXPECT_EQ(f.engine().fullAnswer.get(), f.good());
        EXPECT_TRUE(f.good()->child("exitTry")->handCursor());
        Clip& check = f.at("checkBtn");
        EXPECT_FALSE(check.handCursor()) << "lock " << lock;
        EXPECT_FALSE(check.hasListener(stage::EventType::Click)) << "lock " << lock;
        // The lock shows only here: both settings remove the listener and the hand cursor, but
        // only the locked page also turns off the button's mouse input.
        EXPECT_EQ(check.mouseEnabled(), !lock);
        EXPECT_TRUE(f.armed("againBtn"));

        // Closing Good leaves the done state.
        f.closeTopPopup();
        EXPECT_EQ(f.engine().fullAnswer, nullptr);
        EXPECT_EQ(f.good(), nullptr);
        EXPECT_FALSE(f.armed("checkBtn"));
        EXPECT_TRUE(f.armed("againBtn"));
        for (const char* c : {"ch11", "ch12", "ch21", "ch22"}) EXPECT_FALSE(f.at(c).mouseEnabled()) << c;
        EXPECT_TRUE(f.selector(1)->visible());

        f.click("againBtn");
        EXPECT_FALSE(f.armed("againBtn"));
        EXPECT_FALSE(f.at("againBtn").handCursor());
        f.click("ch12");
        // On the locked page the first new answer has to bring back mouse input as well as the
        // listener and the hand, since `armed` needs all three.
        EXPECT_TRUE(f.armed("checkBtn")) << "lock " << lock;
        f.click("ch21");
        f.click("checkBtn");
        EXPECT_NE(f.good(), nullptr) << "the page is judged again, lock " << lock;
    }
}

TEST(ExerciseConventions, PopupsLieAboveEverythingAndTakeTheMouse) {
    ChoiceFixture f(kPage);
    answerWrong(f);
    ASSERT_NE(f.wrong(), nullptr);
    EXPECT_EQ(f.topChild(), f.wrong());
    for (const char* name : {"ch22", "checkBtn", "againBtn"}) {
        Clip& c = f.at(name);
        const auto box = c.bounds(f.h.stage());
        ASSERT_TRUE(box);
        // The hit test is made at the middle of each control. The popup's shade starts at -1000
        // and is 3000 wide, so at x -13.8 it spans -1013.8 to 1986.2 on the page and covers them
        // all. The hit may also be a child of the popup, such as its exit button.
        Clip* hit = f.h.stage().hitTarget({box->x + box->width / 2, box->y + box->height / 2});
        EXPECT_TRUE(hit && (hit == f.wrong() || f.wrong()->contains(*hit))) << name << ": " << support::describe(hit);
    }
    f.closeTopPopup();
    answerRight(f);
    EXPECT_EQ(f.topChild(), f.good());
    // A try-again while Good is open is out of reach; closing it first, try-again removes nothing else.
    f.closeTopPopup();
    f.click("againBtn");
    EXPECT_EQ(f.good(), nullptr);
    EXPECT_EQ(f.wrong(), nullptr);
}

TEST(ExerciseConventions, TryAgainRemovesAnOpenPopupHeldInItsField) {
    ChoiceFixture f(kPage);
    answerRight(f);
    ASSERT_NE(f.good(), nullptr);
    stage::Event click(stage::EventType::Click);
    // The handler is called directly because the open popup covers the button and would take a
    // real click.
    f.engine().PlayAgain(click);
    EXPECT_EQ(f.good(), nullptr);
    EXPECT_EQ(f.engine().fullAnswer, nullptr);
    EXPECT_EQ(f.engine().counter, 1);
}

TEST(ExerciseConventions, SoundStopModesWithAWordPlaying) {
    struct Case {
        SoundStopMode mode;
        bool wordAfterAnswer, otherAfterAnswer, wordAfterCheck, otherAfterCheck;
    };
    // Each row gives what still plays after an answer, then after a check. `Channel` is the mode
    // that tells the sounds apart: a check stops the word but leaves the other sound, which has a
    // channel of its own.
    const Case cases[] = {
        {SoundStopMode::All, false, false, false, false},
        {SoundStopMode::CheckOnly, true, true, false, false},
        {SoundStopMode::Channel, true, true, false, true},
        {SoundStopMode::None, true, true, true, true},
    };
    const std::string word = "sounds/test/word1.mp3", other = "sounds/test/other.mp3";
    for (const Case& c : cases) {
        static ChoicePage row;
        row = kPage;
        row.soundStopMode = c.mode;
        // With `firstFile` 1, the button word0 plays word1.mp3, the file the fixture copied into
        // the "test" folder.
        row.wordSounds = exercises::ChoiceWordSounds{.folder = "test", .firstFile = 1, .wired = 2, .placed = 2};
        ChoiceFixture f(row);
        const int mode = static_cast<int>(c.mode);
        f.pressWord0();
        f.playOther();
        f.h.tick();
        ASSERT_TRUE(f.isPlaying(word)) << mode;
        ASSERT_TRUE(f.isPlaying(other)) << mode;
        f.click("ch11");
        EXPECT_EQ(f.isPlaying(word), c.wordAfterAnswer) << mode;
        EXPECT_EQ(f.isPlaying(other), c.otherAfterAnswer) << mode;

        // Both sounds are started again because the answer may have stopped them, as under `All`;
        // otherwise the check would be tested on silence.
        f.pressWord0();
        f.playOther();
        f.click("checkBtn");
        EXPECT_EQ(f.isPlaying(word), c.wordAfterCheck) << mode;
        EXPECT_EQ(f.isPlaying(other), c.otherAfterCheck) << mode;
        f.closeTopPopup();

        // Try-again stops as the check does.
        f.click("ch12");
        // Try-again works only after `Good`, so the page is first solved and the popup closed.
        // That check may stop the sounds too, hence the new start before the click on againBtn.
        f.click("ch21");
        f.click("checkBtn");
        f.closeTopPopup();
        f.pressWord0();
        f.playOther();
        f.click("againBtn");
        EXPECT_EQ(f.isPlaying(word), c.wordAfterCheck) << mode;
        EXPECT_EQ(f.isPlaying(other), c.otherAfterCheck) << mode;
    }
}

}  // namespace
