// The single-choice engine on small pages of the tests' own: highlights that follow the choice
// clicked last, checks that hide what is wrong and keep the answers, the done state that locks
// every choice, try-again, highlight depth and fit, and the rows the engine never wires.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "ChoiceFixture.h"
#include "CoursePage.h"
#include "course/ModuleTree.h"
#include "exercises/PagePlan.h"
#include "exercises/choice/SingleChoice.h"

namespace {

using choicetest::ChoiceFixture;
using exercises::ChoicePage;
using exercises::SelectorDepth;
using stage::Clip;

// Answer string "22" makes choice 2 right for both questions, so ch12 and ch22 are right, ch11 and
// ch21 wrong. The row sits at namespace scope because ChoiceFixture's class factory captures it by
// reference, so a row must outlive the fixture made from it.
const ChoicePage kTwoByTwo = [] {
    ChoicePage row = choicetest::testRow("TwoByTwo", 2, 2, "22");
    row.selectorFrame = 6;
    row.selectorDepth = SelectorDepth::Top;
    return row;
}();

using Answers = std::vector<std::string>;

// Holds for rows whose highlight is fitted, since it compares width and height with the choice's
// own. The ASSERT leaves this helper but not the calling test, so a test that goes on to use the
// highlight itself needs its own null check.
void expectOn(ChoiceFixture& f, int q, const std::string& choice) {
    Clip* s = f.selector(q);
    ASSERT_NE(s, nullptr) << "no highlight for question " << q;
    Clip& c = f.at(choice);
    EXPECT_TRUE(s->visible()) << "highlight " << q;
    EXPECT_DOUBLE_EQ(s->x(), c.x()) << "highlight " << q;
    EXPECT_DOUBLE_EQ(s->y(), c.y()) << "highlight " << q;
    EXPECT_DOUBLE_EQ(s->width(), c.width()) << "highlight " << q;
    EXPECT_DOUBLE_EQ(s->height(), c.height()) << "highlight " << q;
}

// Follows one page through its whole cycle: question 1 right and question 2 wrong, a failed check,
// a correction, Good, then try-again. Each step builds on the state the last one left, so the
// order of the clicks matters.
TEST(SingleChoice, TwoByTwoWalkThrough) {
    ChoiceFixture f(kTwoByTwo);
    auto& e = f.engine();
    EXPECT_EQ(e.numOfQuestion, 2u);
    EXPECT_EQ(e.numOfChoices, 2u);
    EXPECT_EQ(e.rightAns, (Answers{"2", "2"}));
    ASSERT_NE(f.selector(1), nullptr);
    ASSERT_NE(f.selector(2), nullptr);
    EXPECT_FALSE(f.selector(1)->visible());
    EXPECT_EQ(f.selector(1)->currentFrame(), 6);

    f.click("ch12");
    expectOn(f, 1, "ch12");
    // After one answer just the first entry is pinned down. The test leaves open whether the list
    // already has a place for question 2.
    ASSERT_GE(e.yourAns.size(), 1u);
    EXPECT_EQ(e.yourAns[0], "2");
    EXPECT_FALSE(f.selector(2)->visible());

    f.click("ch21");
    expectOn(f, 2, "ch21");

    f.click("checkBtn");
    EXPECT_FALSE(e.flag);
    EXPECT_TRUE(f.selector(1)->visible());
    EXPECT_FALSE(f.selector(2)->visible());
    ASSERT_NE(f.wrong(), nullptr);
    EXPECT_EQ(f.wrong()->currentFrame(), 2);
    EXPECT_EQ(e.yourAns, (Answers{"2", "1"})) << "a wrong check keeps the answers";
    // The popup's backdrop runs from -1000 to 2000 both ways and covers the choices and buttons,
    // so it is closed before the page is used again.
    f.closeTopPopup();
    EXPECT_EQ(f.wrong(), nullptr);

    // Question 1 is not clicked again: its kept "2" together with this new "2" must be enough for
    // Good.
    f.click("ch22");
    expectOn(f, 2, "ch22");
    f.click("checkBtn");
    EXPECT_TRUE(e.flag);
    ASSERT_NE(f.good(), nullptr);
    for (const char* c : {"ch11", "ch12", "ch21", "ch22"}) EXPECT_FALSE(f.at(c).mouseEnabled()) << c;
    EXPECT_TRUE(f.selector(1)->visible());
    EXPECT_TRUE(f.selector(2)->visible());
    EXPECT_TRUE(f.armed("againBtn"));

    // Kept for its address alone. Try-again takes this clip off the page, so it must not be read
    // through afterwards.
    Clip* oldSelector = f.selector(1);
    f.closeTopPopup();
    f.click("againBtn");
    EXPECT_TRUE(e.yourAns.empty());
    ASSERT_NE(f.selector(1), nullptr);
    ASSERT_NE(f.selector(2), nullptr);
    EXPECT_NE(f.selector(1), oldSelector) << "try-again makes new highlights";
    EXPECT_FALSE(f.selector(1)->visible());
    EXPECT_FALSE(f.selector(2)->visible());
    std::size_t highlights = 0;
    // Adds 1 for each child whose name starts with "selector". Looking a highlight up by name
    // would return one clip and miss a leftover of the same name; counting would show four here
    // instead of two.
    for (const auto& c : f.page().children()) highlights += c->name().starts_with("selector");
    EXPECT_EQ(highlights, 2u) << "the old highlights are taken off";
    for (const char* c : {"ch11", "ch12", "ch21", "ch22"}) EXPECT_TRUE(f.at(c).mouseEnabled()) << c;
}

// Question 1 is right and question 2 has no answer, so the failure can come from the gap alone. A
// right answer keeps its highlight even though the check as a whole fails.
TEST(SingleChoice, UnansweredQuestionIsWrongAndItsHighlightStaysHidden) {
    ChoiceFixture f(kTwoByTwo);
    f.click("ch12");
    f.click("checkBtn");
    EXPECT_FALSE(f.engine().flag);
    ASSERT_NE(f.wrong(), nullptr);
    EXPECT_TRUE(f.selector(1)->visible());
    EXPECT_FALSE(f.selector(2)->visible());
    EXPECT_EQ(f.good(), nullptr);
}

// The first failed check shows Wrong on frame 2, the second on frame 3. The answers stay {"2",
// "1"} between the two, so the same wrong choice is judged again without a new click.
TEST(SingleChoice, SecondCheckWithoutChangeIsWrongOnTheNextFrame) {
    ChoiceFixture f(kTwoByTwo);
    f.click("ch12");
    f.click("ch21");
    f.click("checkBtn");
    f.closeTopPopup();
    f.click("checkBtn");
    ASSERT_NE(f.wrong(), nullptr);
    EXPECT_EQ(f.wrong()->currentFrame(), 3);
    EXPECT_EQ(f.engine().yourAns, (Answers{"2", "1"}));
    EXPECT_FALSE(f.selector(2)->visible());
}

// Question 2 is answered first, then question 1 twice. The answers must still read {"2", "1"}:
// they are stored by question, not in click order, and a later choice replaces the earlier one.
TEST(SingleChoice, SecondChoiceMovesTheQuestionsOneHighlight) {
    ChoiceFixture f(kTwoByTwo);
    f.click("ch21");
    f.click("ch11");
    f.click("ch12");
    expectOn(f, 1, "ch12");
    expectOn(f, 2, "ch21");
    EXPECT_EQ(f.engine().yourAns, (Answers{"2", "1"}));
    std::size_t highlights = 0;
    for (const auto& c : f.page().children()) highlights += c->name() == "selector1";
    EXPECT_EQ(highlights, 1u);
}

TEST(SingleChoice, ChoicesLockedAfterGood) {
    ChoiceFixture f(kTwoByTwo);
    f.click("ch12");
    f.click("ch22");
    f.click("checkBtn");
    ASSERT_NE(f.good(), nullptr);
    f.closeTopPopup();
    // A point on an unchosen choice now reaches whatever lies beneath, not the choice.
    Clip& ch11 = f.at("ch11");
    // Choices are 100 by 60, so {50, 30} is the centre of ch11 in its own coordinates.
    const stage::Point p = ch11.localToGlobal({50, 30});
    Clip* hit = f.h.stage().hitTarget(p);
    // Nothing under the point, or some other clip, is acceptable. A part inside ch11 counts as
    // ch11, so both the clip and its contents are ruled out.
    EXPECT_FALSE(hit == &ch11 || (hit && ch11.contains(*hit)));
    // Presses at a stage point instead of on a named clip, so hit testing decides what receives
    // it, and the locked choice must stay out of the way.
    f.h.pressAt(p);
    f.h.releaseAt(p);
    EXPECT_EQ(f.engine().yourAns, (Answers{"2", "2"}));
    expectOn(f, 1, "ch12");
    EXPECT_FALSE(f.armed("checkBtn"));
}

TEST(SingleChoice, PageWithoutFitKeepsTheHighlightsOwnSize) {
    // The zeros in the fitted case are unused: the checks below read the choice's real size when
    // fit is on, and the expected 50 by 50 when it is off.
    struct Case {
        bool fit;
        double width, height;
    };
    for (const Case c : {Case{true, 0, 0}, Case{false, choicetest::kSelectorSize, choicetest::kSelectorSize}}) {
        // Static because the fixture refers to the row for as long as it lives. Each pass rewrites
        // the row before making its fixture, and the previous fixture is gone by then.
        static ChoicePage row;
        row = kTwoByTwo;
        row.selectorFit = c.fit;
        ChoiceFixture f(row);
        f.click("ch21");
        Clip* s = f.selector(2);
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->visible());
        EXPECT_DOUBLE_EQ(s->x(), f.at("ch21").x()) << "fit " << c.fit;
        EXPECT_DOUBLE_EQ(s->y(), f.at("ch21").y()) << "fit " << c.fit;
        // Fitted, it takes the choice's size, outline included.
        EXPECT_DOUBLE_EQ(s->width(), c.fit ? f.at("ch21").width() : c.width) << "fit " << c.fit;
        EXPECT_DOUBLE_EQ(s->height(), c.fit ? f.at("ch21").height() : c.height) << "fit " << c.fit;
        // Guards the test itself: if a choice were as wide as the bare highlight, the fitted and
        // unfitted cases would look the same.
        EXPECT_GT(f.at("ch21").width(), choicetest::kSelectorSize);
    }
}

// Shapes start at indices 0 to 2, choices at 3 to 6, buttons at 7 and 8. Putting highlight 1 and
// then highlight 2 in at index 0 leaves them at 1 and 0; at index 3, at 4 and 3; on top, at 9 and
// 10.
TEST(SingleChoice, HighlightDepthInTheChildOrder) {
    struct Case {
        SelectorDepth depth;
        std::size_t first, second;  // child indices of highlights 1 and 2 right after the page starts
    };
    // The page holds 3 shapes, 4 choices and 2 buttons: 9 placed children.
    for (const Case c :
         {Case{SelectorDepth::Bottom, 1, 0}, Case{SelectorDepth::Three, 4, 3}, Case{SelectorDepth::Top, 9, 10}}) {
        static ChoicePage row;
        row = kTwoByTwo;
        row.selectorDepth = c.depth;
        ChoiceFixture f(row);
        ASSERT_EQ(f.page().numChildren(), 11u);
        EXPECT_EQ(f.indexOf(*f.selector(1)), c.first) << static_cast<int>(c.depth);
        EXPECT_EQ(f.indexOf(*f.selector(2)), c.second) << static_cast<int>(c.depth);
        if (c.depth == SelectorDepth::Three) {
            for (std::size_t i = 0; i < 3; ++i) EXPECT_FALSE(f.page().childAt(i)->interactive()) << "plain art below";
            // ch11 starts at index 3, and the two highlights put in beneath it move it up to 5.
            EXPECT_EQ(f.page().childAt(5)->name(), "ch11");
        }

        f.click("ch12");
        f.click("ch21");
        f.click("checkBtn");
        ASSERT_NE(f.wrong(), nullptr);
        // Matters most for depth Top, where the highlights were the topmost children until the
        // popup opened above them.
        EXPECT_EQ(f.topChild(), f.wrong()) << "popups lie above the highlights";
        EXPECT_LT(f.indexOf(*f.selector(1)), f.indexOf(*f.wrong()));
        // The shown highlight's point of a chosen choice is reached by the popup.
        const stage::Point onChoice = f.at("ch12").localToGlobal({50, 30});
        Clip* hit = f.h.stage().hitTarget(onChoice);
        EXPECT_TRUE(hit && (hit == f.wrong() || f.wrong()->contains(*hit))) << support::describe(hit);
    }
}

// Three questions are judged against "121". The extra fourth row, ch41 to ch43, is placed by the
// fixture because inertRowChoices is above zero, and it must stay without a cursor, listener,
// highlight or answer.
TEST(SingleChoice, InertFourthRowIsNeverWiredOrJudged) {
    static const ChoicePage kRow = [] {
        ChoicePage row = choicetest::testRow("ThreeRows", 3, 2, "121");
        row.inertRowChoices = 3;
        return row;
    }();
    ChoiceFixture f(kRow);
    for (const char* c : {"ch41", "ch42", "ch43"}) {
        EXPECT_FALSE(f.at(c).handCursor()) << c;
        EXPECT_FALSE(f.at(c).hasListener(stage::EventType::Click)) << c;
        f.click(c);
    }
    EXPECT_EQ(f.selector(4), nullptr);
    EXPECT_TRUE(f.engine().yourAns.empty());
    // Clicks on the inert row must not count as answers, so the check button is still unarmed
    // here.
    EXPECT_FALSE(f.armed("checkBtn"));
    // Choices 1, 2 and 1 spell the answer string "121".
    for (const char* c : {"ch11", "ch22", "ch31"}) f.click(c);
    f.click("checkBtn");
    EXPECT_TRUE(f.engine().flag) << "the fourth row is not judged";
    EXPECT_TRUE(f.at("ch41").hasListener(stage::EventType::Click) == false);
}

// Buttons count from 0 and files from firstFile, so word0 plays word1.mp3 and word1 plays
// word2.mp3. With two wired of three placed, word2 has no sound and no hand cursor.
TEST(SingleChoice, WordButtonsWiredBelowTheListLengthOnly) {
    static const ChoicePage kRow = [] {
        ChoicePage row = choicetest::testRow("Words", 2, 2, "12");
        row.wordSounds = exercises::ChoiceWordSounds{.folder = "test", .firstFile = 1, .wired = 2, .placed = 3};
        return row;
    }();
    ChoiceFixture f(kRow);
    EXPECT_EQ(f.engine().wordButtons.soundArray, (Answers{"sounds/test/word1.mp3", "sounds/test/word2.mp3"}));
    EXPECT_TRUE(f.at("word1").handCursor());
    EXPECT_FALSE(f.at("word2").handCursor());
    f.h.press(f.at("word1"));
    // Checked before the release, since it is the press that starts the sound.
    EXPECT_TRUE(f.isPlaying("sounds/test/word2.mp3"));
    f.h.release(f.at("word1"));
    // After try-again one press still plays one sound.
    f.click("ch11");
    f.click("ch22");
    f.click("checkBtn");
    f.closeTopPopup();
    f.click("againBtn");
    // Counts voices instead of asking what is playing: a listener added a second time by try-again
    // would start the same file twice and raise the count by two.
    const std::size_t before = f.h.audio().voices().size();
    f.pressWord0();
    EXPECT_EQ(f.h.audio().voices().size(), before + 1);
}

// --- the catalogue's pages, through the real module files and the navigator ---

namespace real {

using exercises::ChoicePage;

// The row's page, shown on its navigator frame, given time to settle there.
class RealPage : public choicetest::CoursePage {
public:
    explicit RealPage(const ChoicePage& row) {
        open(row);
        h.tick(index());
    }
    // A click on the close button of a popup shown.
    void close(Clip& popup) {
        Clip* exit = popup.child("exitTry");
        ASSERT_NE(exit, nullptr) << popup.name();
        h.click(*exit);
    }
    // Questions count from 1 and the answer string from 0: for "121", question 2 reads the
    // character '2' and gives 2. One character per question limits choices to single digits.
    int right(int q) const { return row().rightAns[static_cast<std::size_t>(q - 1)] - '0'; }
};

std::string where(const ChoicePage& row) {
    return "unit " + std::to_string(row.unit) + " " + std::string(row.section) + " " + std::string(row.className);
}

// Every page: a wrong answer to each question, then the right ones, the done state, try-again.
void walk(const ChoicePage& row) {
    // Names the page in every failure below. An ASSERT that fails ends this walk alone, so the
    // calling loop still goes on to the next row.
    SCOPED_TRACE(where(row));
    RealPage p(row);
    auto& e = p.engine();
    ASSERT_EQ(e.numOfQuestion, static_cast<std::uint32_t>(row.questions));
    for (int q = 1; q <= row.questions; ++q) {
        Clip* s = p.page().child(exercises::selectorName(static_cast<std::uint32_t>(q)));
        ASSERT_NE(s, nullptr);
        EXPECT_FALSE(s->visible());
        EXPECT_EQ(s->currentFrame(), row.selectorFrame);
        // The highlight symbol in the module must really have the frame the row asks for.
        EXPECT_GE(s->totalFrames(), row.selectorFrame);
    }
    EXPECT_FALSE(p.at("checkBtn").hasListener(stage::EventType::Click));

    // Word-sound pages: every wired button plays a recording the course holds; the others are inert.
    if (row.wordSounds) {
        const std::string module = course::unitSectionPath(row.unit, row.section);
        // Sound paths in the engine are relative to the module's folder, so the part of the module
        // path before its last slash is put in front, both for the file on disk and for the
        // voice's file name.
        const std::filesystem::path folder = support::courseAppDir() / module.substr(0, module.rfind('/'));
        ASSERT_EQ(e.wordButtons.soundArray.size(), static_cast<std::size_t>(row.wordSounds->wired));
        for (std::size_t n = 0; n < e.wordButtons.soundArray.size(); ++n) {
            EXPECT_TRUE(std::filesystem::exists(folder / e.wordButtons.soundArray[n])) << e.wordButtons.soundArray[n];
            Clip& button = p.at("word" + std::to_string(n));
            p.h.press(button);
            const auto& voices = p.h.audio().voices();
            ASSERT_FALSE(voices.empty());
            // The newest voice is last, so it is the one this press started.
            EXPECT_EQ(voices.back().file, module.substr(0, module.rfind('/')) + "/" + e.wordButtons.soundArray[n]);
            p.h.release(button);
        }
        for (int n = row.wordSounds->wired; n < row.wordSounds->placed; ++n)
            EXPECT_FALSE(p.at("word" + std::to_string(n)).handCursor()) << n;
    }

    // Picks a choice that is wrong yet on the page: with three choices, right 1 gives 2, right 2
    // gives 3 and right 3 wraps to 1. This needs at least two choices per question.
    for (int q = 1; q <= row.questions; ++q) p.h.click(p.at(exercises::choiceName(q, p.right(q) % row.choices + 1)));
    p.h.click(p.at("checkBtn"));
    Clip* wrong = p.popup(false);
    ASSERT_NE(wrong, nullptr) << "no Wrong on top";
    EXPECT_EQ(wrong->currentFrame(), 2);
    // Every question was answered wrongly, so no highlight may be left showing.
    for (int q = 1; q <= row.questions; ++q)
        EXPECT_FALSE(p.page().child(exercises::selectorName(static_cast<std::uint32_t>(q)))->visible()) << q;
    p.close(*wrong);

    for (int q = 1; q <= row.questions; ++q) p.h.click(p.at(exercises::choiceName(q, p.right(q))));
    p.h.click(p.at("checkBtn"));
    EXPECT_TRUE(e.flag);
    Clip* good = p.popup(true);
    ASSERT_NE(good, nullptr) << "no Good on top";
    EXPECT_DOUBLE_EQ(good->x(), row.goodPos.x);
    EXPECT_DOUBLE_EQ(good->y(), row.goodPos.y);
    for (int q = 1; q <= row.questions; ++q)
        for (int c = 1; c <= row.choices; ++c) EXPECT_FALSE(p.at(exercises::choiceName(q, c)).mouseEnabled());
    // Locking the check button after Good is a setting of the row, unlike the choices, which are
    // locked on every page.
    EXPECT_EQ(p.at("checkBtn").mouseEnabled(), !row.lockCheckBtn);
    p.close(*good);
    p.h.click(p.at("againBtn"));
    EXPECT_TRUE(e.yourAns.empty());
    EXPECT_EQ(e.counter, 1);
    // Try-again brings the page back to its unanswered state, where neither button reacts until
    // there are answers again.
    EXPECT_FALSE(p.at("checkBtn").hasListener(stage::EventType::Click));
    EXPECT_FALSE(p.at("againBtn").hasListener(stage::EventType::Click));
}

TEST(SingleChoiceCatalogue, EveryPageWalksThroughWrongRightAndTryAgain) {
    const auto rows = exercises::activitiesReviewPages();
    // An empty catalogue would let the loop below pass without checking a single page.
    ASSERT_FALSE(rows.empty()) << "the catalogue holds no activities or review page";
    for (const ChoicePage& row : rows) walk(row);
}

TEST(SingleChoiceCatalogue, EveryWorkbookPageWalksThroughWrongRightAndTryAgain) {
    const auto rows = exercises::workbookPages();
    ASSERT_FALSE(rows.empty()) << "the catalogue holds no workbook page";
    for (const ChoicePage& row : rows) walk(row);
}

TEST(SingleChoiceCatalogue, NamedPages) {
    struct Case {
        int unit;
        std::string_view section, className;
    };
    const Case cases[] = {{1, "activities", "exe_a2_21"}, {10, "review", "exe_a_10"}, {3, "activities", "exe_d_29"}};
    for (const Case& c : cases) {
        const ChoicePage* row = nullptr;
        // The address of the match is used after the loop, so the rows must live in lasting
        // storage and not in a temporary returned by the call.
        for (const ChoicePage& r : exercises::choicePagesOf(c.unit, c.section))
            if (r.className == c.className) row = &r;
        ASSERT_NE(row, nullptr) << c.className;
        SCOPED_TRACE(where(*row));
        RealPage p(*row);
        Clip& ch = p.at("ch11");
        p.h.click(ch);
        Clip* s = p.page().child("selector1");
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->visible());
        EXPECT_DOUBLE_EQ(s->x(), ch.x());
        EXPECT_DOUBLE_EQ(s->y(), ch.y());
        if (row->selectorFit) {
            // A small tolerance, as the width comes from scaling the highlight and may differ from
            // the choice's in the last digits.
            EXPECT_NEAR(s->width(), ch.width(), 1e-9);
        }
        if (row->selectorClip == "Selector3") {
            EXPECT_EQ(s->currentFrame(), 6);
        }
        // The chosen choice stays readable: the highlight lies beneath it or is see-through.
        const std::size_t si = p.page().childIndex(*s).value();
        const std::size_t ci = p.page().childIndex(ch).value();
        switch (row->selectorDepth) {
        case SelectorDepth::Bottom:
            // At the bottom the highlights fill the lowest places, one per question: with two
            // questions, indices 0 and 1.
            EXPECT_LT(si, static_cast<std::size_t>(row->questions));
            break;
        case SelectorDepth::Three:
            // The three lowest children stay beneath the highlight, which in turn lies beneath its
            // choice.
            EXPECT_GE(si, 3u);
            EXPECT_LT(si, ci);
            break;
        case SelectorDepth::Top:
            EXPECT_GT(si, ci);
            break;
        }
    }
}

}  // namespace real

}  // namespace
