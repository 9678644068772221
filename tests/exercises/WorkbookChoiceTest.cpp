// The single-choice pages of the workbook modules: their rows as the workbook gives them, and what
// the workbook pages do beyond the activities and review pages, from the real module files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "CoursePage.h"
#include "controls/WordSoundButtons.h"
#include "exercises/choice/ChoiceCatalogue.h"
#include "exercises/choice/SingleChoice.h"
#include "stage/Stage.h"
#include "support/Harness.h"

namespace {

using exercises::ChoicePage;
using exercises::SelectorDepth;
using exercises::SoundStopMode;
using stage::Clip;
using Files = std::vector<std::string>;

// A unit is needed with the name because two class names occur in two units: "exe_a2_9" finds one
// row in unit 1 and another in unit 5. A name the unit lacks gives null. The pointer is used after
// the loop ends, so choicePagesOf has to hand out rows that outlive the call, not a temporary
// container.
const ChoicePage* findRow(int unit, std::string_view className) {
    for (const ChoicePage& p : exercises::choicePagesOf(unit, "workbook"))
        if (p.className == className) return &p;
    return nullptr;
}

// Callers must spell out Key, since it appears in no parameter and cannot be deduced; F is deduced
// from the lambda.
template <class Key, class F>
std::map<Key, int> countBy(F key) {
    std::map<Key, int> out;
    // operator[] starts a new key at 0 before the increment, so the map holds just the values that
    // occur. Comparing whole maps therefore also catches an unexpected value: one row with frame 6
    // would add a key {6, 1} and fail the frame count.
    for (const ChoicePage& p : exercises::workbookPages()) ++out[key(p)];
    return out;
}

// ---------------------------------------------------------------------------------------------
// The rows

TEST(WorkbookCatalogue, CountsMatchTheWorkbookPlan) {
    const auto pages = exercises::workbookPages();
    // The counts below all split these same 39 rows, so each histogram adds up to 39, for example
    // 4+3+7+2+3+2+3+5+6+4 per unit. Adding or removing a row means changing every one of them.
    ASSERT_EQ(pages.size(), 39U);

    const std::map<int, int> perUnit{{1, 4}, {2, 3}, {3, 7}, {4, 2}, {5, 3}, {6, 2}, {7, 3}, {8, 5}, {9, 6}, {10, 4}};
    EXPECT_EQ(countBy<int>([](const ChoicePage& p) { return p.unit; }), perUnit);
    // Each module's rows are contiguous and in unit order, so the module lookup sees all of them.
    EXPECT_TRUE(std::is_sorted(pages.begin(), pages.end(), [](auto& a, auto& b) { return a.unit < b.unit; }));
    for (const auto& [unit, n] : perUnit)
        EXPECT_EQ(exercises::choicePagesOf(unit, "workbook").size(), static_cast<std::size_t>(n)) << "unit " << unit;

    EXPECT_EQ(countBy<int>([](const ChoicePage& p) { return p.selectorFrame; }),
              (std::map<int, int>{{5, 6}, {7, 22}, {8, 3}, {9, 7}, {10, 1}}));
    EXPECT_EQ(countBy<SelectorDepth>([](const ChoicePage& p) { return p.selectorDepth; }),
              (std::map<SelectorDepth, int>{
                  {SelectorDepth::Top, 23}, {SelectorDepth::Bottom, 8}, {SelectorDepth::Three, 8}}));
    EXPECT_EQ(countBy<SoundStopMode>([](const ChoicePage& p) { return p.soundStopMode; }),
              (std::map<SoundStopMode, int>{
                  {SoundStopMode::None, 32}, {SoundStopMode::All, 4}, {SoundStopMode::Channel, 3}}));
    EXPECT_EQ(countBy<int>([](const ChoicePage& p) { return p.questions; }),
              (std::map<int, int>{{2, 1}, {3, 11}, {4, 20}, {5, 3}, {6, 3}, {8, 1}}));
    EXPECT_EQ(countBy<int>([](const ChoicePage& p) { return p.choices; }),
              (std::map<int, int>{{2, 28}, {3, 9}, {4, 2}}));
    EXPECT_EQ(countBy<bool>([](const ChoicePage& p) { return p.wordSounds.has_value(); }),
              (std::map<bool, int>{{false, 31}, {true, 8}}));
    // Every question holds one right answer: a dropped or doubled digit shows here.
    int answers = 0;
    for (const ChoicePage& p : pages) answers += static_cast<int>(p.rightAns.size());
    // The sum follows the question counts above: one page of 2 questions, eleven of 3, twenty of
    // 4, three of 5, three of 6 and one of 8, which makes 156 digits.
    EXPECT_EQ(answers, 2 + 3 * 11 + 4 * 20 + 5 * 3 + 6 * 3 + 8);
}

// Holds the values that are the same in all workbook rows, so the spot checks further down can
// leave them out.
TEST(WorkbookCatalogue, EveryRowIsAWellFormedWorkbookPage) {
    for (const ChoicePage& p : exercises::workbookPages()) {
        SCOPED_TRACE("unit " + std::to_string(p.unit) + " " + std::string(p.className));
        EXPECT_EQ(p.section, "workbook");
        EXPECT_EQ(p.selectorClip, "Selector");
        EXPECT_TRUE(p.selectorFit);
        EXPECT_TRUE(p.lockCheckBtn);
        EXPECT_EQ(p.inertRowChoices, 0);
        // Both popups open at one point. The spot rows compare goodPos alone and rely on this
        // check for wrongPos.
        EXPECT_DOUBLE_EQ(p.goodPos.x, p.wrongPos.x);
        EXPECT_DOUBLE_EQ(p.goodPos.y, p.wrongPos.y);
        // A fatal check, so a row of the wrong length ends the test here and the rows after it go
        // unchecked.
        ASSERT_EQ(p.rightAns.size(), static_cast<std::size_t>(p.questions));
        for (char d : p.rightAns) {
            // Choices are numbered from 1. '0' must not occur in an answer string, because
            // WorkbookPage::answer reads it as "leave this question alone" and solving a page from
            // its own row would then fail.
            EXPECT_GE(d, '1');
            EXPECT_LE(d - '0', p.choices);
        }
        // A sound list stops only where the page has word-sound buttons to play it.
        if (p.soundStopMode == SoundStopMode::Channel) {
            // The rule runs one way. A page with word sounds may have another stop mode:
            // "Symbol1copy9_39" in unit 6 has None and "exe_phonics_b_24" in unit 8 has All.
            EXPECT_TRUE(p.wordSounds.has_value());
        }
    }
}

TEST(WorkbookCatalogue, ClassNamesRepeatOnlyAcrossModules) {
    std::set<std::pair<int, std::string_view>> seen;
    std::map<std::string_view, std::vector<int>> unitsOf;
    for (const ChoicePage& p : exercises::workbookPages()) {
        // emplace reports false when the pair of unit and name is already in the set, so the same
        // name in another unit passes.
        EXPECT_TRUE(seen.emplace(p.unit, p.className).second) << p.className << " twice in unit " << p.unit;
        unitsOf[p.className].push_back(p.unit);
    }
    // Units are listed in catalogue order, which is why the expected lists ascend. A name that
    // vanished from the catalogue gives an empty list here, so the comparison fails without a
    // lookup error.
    EXPECT_EQ(unitsOf["exe_a2_9"], (std::vector<int>{1, 5}));
    EXPECT_EQ(unitsOf["exe_phonics_b_24"], (std::vector<int>{3, 8}));
    // The two pages of a shared name are different pages.
    EXPECT_NE(findRow(1, "exe_a2_9")->questions, findRow(5, "exe_a2_9")->questions);
    // Unit 3 has two questions with answers "22", unit 8 has four with "3221". A lookup that
    // ignored the unit would return the same row twice and fail here.
    EXPECT_NE(findRow(3, "exe_phonics_b_24")->rightAns, findRow(8, "exe_phonics_b_24")->rightAns);
}

TEST(WorkbookCatalogue, SpotRowsHoldTheirPlannedValues) {
    struct Case {
        int unit;
        const char* className;
        int index;  // place in the module's rows
        int questions, choices;
        const char* rightAns;
        int frame;
        SelectorDepth depth;
        SoundStopMode stop;
        double x, y;
    };
    using enum SelectorDepth;
    using enum SoundStopMode;
    // clang-format off
    const Case cases[] = {
        {1,  "Symbol1copy9_36",      0, 4, 2, "1112",     7,  Top,    None,    54,     85},
        {1,  "exe_a2_9",             1, 4, 2, "1121",     9,  Top,    None,    -18,    -3},
        {2,  "exe_phonics_ccopy_45", 2, 3, 2, "211",      5,  Bottom, Channel, -14.85, -15.9},
        {3,  "exe_phonics_a_21",     3, 5, 3, "11132",    7,  Top,    All,     -14.05, -100},
        {3,  "exe_phonics_b_24",     4, 2, 2, "22",       5,  Bottom, None,    -17.05, -3.5},
        {4,  "exe_phonics_acopy_53", 0, 3, 4, "421",      8,  Three,  None,    -14.05, -99.9},
        {5,  "exe_a2_9",             0, 6, 3, "111212",   7,  Top,    None,    -17.3,  -3.3},
        {5,  "exe_phonics_a_43",     2, 5, 2, "12121",    5,  Bottom, None,    -14.05, -100.2},
        {6,  "Symbol1copy9_39",      0, 3, 3, "321",      10, Top,    None,    54,     85},
        {7,  "exe_phonics_a_32",     1, 3, 3, "121",      7,  Bottom, Channel, -14.05, -99.95},
        {8,  "exe_phonics_b_24",     4, 4, 3, "3221",     7,  Top,    All,     -17.35, -3.4},
        {8,  "exe_ecopy2_17",        2, 4, 2, "1222",     7,  Top,    None,    -14.15, -31.95},
        {9,  "Symbol1copy9_35",      2, 3, 4, "331",      8,  Top,    None,    53,     85},
        {9,  "exe_e_25",             4, 4, 2, "1212",     7,  Three,  None,    -14.05, -33},
        {10, "exe_a2copy3_50",       1, 8, 2, "21122111", 7,  Three,  None,    -17.1,  -2.95},
        {10, "exe_a2copy_49",        3, 6, 2, "112121",   7,  Three,  None,    -17.1,  -2.95},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE("unit " + std::to_string(c.unit) + " " + c.className);
        const auto module = exercises::choicePagesOf(c.unit, "workbook");
        // Guards the indexing below; a module with too few rows ends the test before an element
        // past its end is read.
        ASSERT_LT(static_cast<std::size_t>(c.index), module.size());
        // The row is taken by its place, not by name through findRow, so two rows swapped within a
        // module fail on className even when their values are intact.
        const ChoicePage& p = module[static_cast<std::size_t>(c.index)];
        EXPECT_EQ(p.className, c.className);
        EXPECT_EQ(p.questions, c.questions);
        EXPECT_EQ(p.choices, c.choices);
        EXPECT_EQ(p.rightAns, c.rightAns);
        EXPECT_EQ(p.selectorFrame, c.frame);
        EXPECT_EQ(p.selectorDepth, c.depth);
        EXPECT_EQ(p.soundStopMode, c.stop);
        EXPECT_DOUBLE_EQ(p.goodPos.x, c.x);
        EXPECT_DOUBLE_EQ(p.goodPos.y, c.y);
    }
}

TEST(WorkbookCatalogue, WordSoundPagesAndTheirFiles) {
    struct Case {
        int unit;
        const char* className;
        const char* folder;
        int firstFile, wired, placed;
    };
    // The cases stand in catalogue order, because the loop below pairs them with the collected
    // rows by position. wired counts the buttons that play, placed those on the page: unit 7 has
    // word0 to word4 placed but wires word0 to word3. The folder's case matters too, as unit 6
    // alone uses "workbook".
    const std::vector<Case> cases{
        {2, "exe_phonics_ccopy_45", "workBook", 0, 4, 4}, {3, "exe_phonics_c_27", "workBook", 0, 5, 5},
        {4, "exe_phonics_ccopy_55", "workBook", 0, 4, 4}, {6, "Symbol1copy9_39", "workbook", 0, 4, 4},
        {7, "exe_phonics_a_32", "workBook", 0, 4, 5},     {8, "exe_phonics_b_24", "workBook", 0, 5, 5},
        {9, "Symbol1copy3_38", "workBook", 4, 7, 7},      {9, "exe_phonics_a_29", "workBook", 0, 4, 4},
    };
    std::vector<std::pair<int, std::string_view>> withSounds;
    for (const ChoicePage& p : exercises::workbookPages())
        if (p.wordSounds) withSounds.emplace_back(p.unit, p.className);
    // Fatal, since the loop indexes withSounds with positions taken from cases.
    ASSERT_EQ(withSounds.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE("unit " + std::to_string(c.unit) + " " + c.className);
        EXPECT_EQ(withSounds[i], std::make_pair(c.unit, std::string_view(c.className)));
        const ChoicePage* p = findRow(c.unit, c.className);
        ASSERT_TRUE(p && p->wordSounds);
        EXPECT_EQ(p->wordSounds->folder, c.folder);
        EXPECT_EQ(p->wordSounds->firstFile, c.firstFile);
        EXPECT_EQ(p->wordSounds->wired, c.wired);
        EXPECT_EQ(p->wordSounds->placed, c.placed);
        EXPECT_DOUBLE_EQ(p->wordSounds->pressScale, 1.05);
        EXPECT_DOUBLE_EQ(p->wordSounds->releaseScale, 1);
    }
    // Unit 9's seven buttons play the unit's recordings 4 to 10, in button order.
    const auto& w = *findRow(9, "Symbol1copy3_38")->wordSounds;
    // The count passed is wired, not placed, so a button without a recording gets no file name.
    // From first file 4 with 7 wired buttons the numbers run from 4 to 10.
    const auto files = controls::numberedWordSounds(w.folder, w.firstFile, w.wired);
    EXPECT_EQ(files, (Files{"sounds/workBook/word4.mp3", "sounds/workBook/word5.mp3", "sounds/workBook/word6.mp3",
                            "sounds/workBook/word7.mp3", "sounds/workBook/word8.mp3", "sounds/workBook/word9.mp3",
                            "sounds/workBook/word10.mp3"}));
}

// ---------------------------------------------------------------------------------------------
// The pages, from the course's own module files

// A workbook module loaded and turned, with the navigator's next button, to one single-choice page.
class WorkbookPage : public choicetest::CoursePage {
public:
    // Finds the catalogue row first and then opens the module at that page. An ASSERT macro cannot
    // be used in a constructor because it returns a value-less result, so a missing row is
    // recorded as a failure and the exception keeps the test from going on with a page that was
    // never opened.
    WorkbookPage(int unit, std::string_view className) {
        const ChoicePage* row = findRow(unit, className);
        if (!row) {
            ADD_FAILURE() << "no workbook row " << className << " in unit " << unit;
            throw std::runtime_error("no row");
        }
        open(*row);
        // index() counts from 0 and the navigator's frames from 1, so the module's first page is
        // on frame 1.
        EXPECT_EQ(navigatorFrame(), index() + 1);
    }

    // The open popup "Good" or "Wrong".
    Clip* popup(std::string_view name) { return heldPopup(name == "Good"); }

    // One digit per question, '0' leaving the question unanswered.
    void answer(std::string_view digits) {
        // String positions start at 0 and questions at 1. "1110" clicks choice 1 of questions 1, 2
        // and 3 and leaves question 4 untouched.
        for (std::size_t q = 0; q < digits.size(); ++q)
            if (digits[q] != '0') h.click(ch(static_cast<int>(q) + 1, digits[q] - '0'));
    }
    void check() { h.click(at("checkBtn")); }
    // The ASSERT checks here return from this helper alone; the calling test carries on after a
    // failure.
    void close(std::string_view popupName) {
        Clip* popupClip = popup(popupName);
        ASSERT_NE(popupClip, nullptr) << popupName;
        Clip* exit = popupClip->child("exitTry");
        ASSERT_NE(exit, nullptr) << popupName;
        h.click(*exit);
    }
    void again() { h.click(at("againBtn")); }
};

void expectAt(const Clip& c, double x, double y) {
    EXPECT_DOUBLE_EQ(c.x(), x) << c.name();
    EXPECT_DOUBLE_EQ(c.y(), y) << c.name();
}

void expectScale(const Clip& c, double scale) {
    EXPECT_DOUBLE_EQ(c.scaleX(), scale) << c.name();
    EXPECT_DOUBLE_EQ(c.scaleY(), scale) << c.name();
}

// Passes when the highlight is shown, shares the choice's position and has been fitted to its
// size. The size gets a wider tolerance than the position to leave room for rounding in the
// scaling.
void expectOnChoice(Clip& highlight, Clip& choice) {
    EXPECT_TRUE(highlight.visible()) << highlight.name();
    expectAt(highlight, choice.x(), choice.y());
    EXPECT_NEAR(highlight.width(), choice.width(), 1e-9) << highlight.name();
    EXPECT_NEAR(highlight.height(), choice.height(), 1e-9) << highlight.name();
}

TEST(WorkbookChoicePage, WrongCheckSendsTheHiddenHighlightBackToTheOrigin) {
    struct Case {
        int unit;
        const char* className;
        const char* answers;  // '0': unanswered
        std::set<int> wrong;  // questions the check finds wrong
    };
    // In each case wrong must name exactly the questions whose digit differs from the row's
    // rightAns. For "exe_ecopy2_17" the row holds "1222" and the answers are "1221", so question 4
    // is wrong.
    const std::vector<Case> cases{
        {9, "exe_b_19", "1221", {4}},
        {6, "exe_phonics_a_36", "2122", {4}},
        {8, "exe_ecopy2_17", "1221", {4}},
        {10, "exe_a2copy4_57", "1112", {1}},
        {1, "exe_b_15", "112", {3}},
        {10, "exe_a2copy2_47", "1111", {3}},
        // unanswered questions count as wrong; they were never shown
        {1, "Symbol1copy9_36", "1110", {4}},
        {5, "exe_a2_9", "111210", {6}},
        {10, "exe_a2copy_49", "112120", {6}},
        {9, "Symbol1copy2_37", "110", {3}},
        {8, "exe_d_15", "12210", {5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("unit " + std::to_string(c.unit) + " " + c.className);
        // A new page for each case starts the count of wrong checks afresh, which the popup frames
        // below depend on.
        WorkbookPage p(c.unit, c.className);
        const ChoicePage& row = p.row();
        const int questions = row.questions;
        p.answer(c.answers);
        for (int q = 1; q <= questions; ++q) {
            // answers is indexed up to the row's question count, so it must hold one character per
            // question, with '0' filling the gaps.
            const int picked = c.answers[q - 1] - '0';
            if (picked == 0) continue;
            Clip& choice = p.ch(q, picked);
            // The origin must differ from where the highlight stands, or the move back proves nothing.
            ASSERT_FALSE(choice.x() == 0 && choice.y() == 0) << choice.name() << " stands at the origin";
            expectOnChoice(p.selector(q), choice);
        }

        // attempt is the popup frame expected: 2 after the first wrong check and 3 after the
        // second. No answer changes between the two, so the second pass also shows that highlights
        // already hidden stay at the origin and that the right ones keep their place.
        for (int attempt = 2; attempt <= 3; ++attempt) {
            SCOPED_TRACE("wrong check " + std::to_string(attempt - 1));
            p.check();
            Clip* wrong = p.popup("Wrong");
            ASSERT_NE(wrong, nullptr);
            EXPECT_EQ(wrong->currentFrame(), attempt);
            expectAt(*wrong, row.wrongPos.x, row.wrongPos.y);
            EXPECT_EQ(p.popup("Good"), nullptr);
            for (int q = 1; q <= questions; ++q) {
                Clip& s = p.selector(q);
                if (c.wrong.count(q)) {
                    EXPECT_FALSE(s.visible()) << s.name();
                    expectAt(s, 0, 0);
                } else {
                    expectOnChoice(s, p.ch(q, c.answers[q - 1] - '0'));
                }
                // A wrong check locks nothing: all choices, those of rightly answered questions
                // included, and the check button stay live so the learner can correct the page.
                for (int ch = 1; ch <= row.choices; ++ch) EXPECT_TRUE(p.ch(q, ch).mouseEnabled());
            }
            EXPECT_TRUE(p.at("checkBtn").mouseEnabled());
            p.close("Wrong");
            EXPECT_EQ(p.popup("Wrong"), nullptr);
        }

        // Picking the right choices brings the highlights back onto them; then the page is solved.
        for (int q : c.wrong) {
            const int right = row.rightAns[static_cast<std::size_t>(q - 1)] - '0';
            // Just the wrong questions are picked again. The Good popup then shows that the page
            // kept the other answers through both wrong checks.
            p.h.click(p.ch(q, right));
            expectOnChoice(p.selector(q), p.ch(q, right));
        }
        p.check();
        Clip* good = p.popup("Good");
        ASSERT_NE(good, nullptr);
        expectAt(*good, row.goodPos.x, row.goodPos.y);
    }
}

// Where the highlights stand in the page's children, after set-up and again after try-again.
TEST(WorkbookChoicePage, HighlightsStandWhereTheirDepthPutsThem) {
    // The cases cover all three depths, for example "exe_e_25" at Three, "exe_phonics_a_43" at
    // Bottom and "exe_a2_9" at Top.
    const std::vector<std::pair<int, const char*>> cases{
        {9, "exe_e_25"},
        {4, "exe_phonics_acopy_53"},
        {10, "exe_a2copy3_50"},
        {7, "exe_a2copy2_18"},
        {4, "exe_phonics_ccopy_55"},
        {5, "exe_phonics_a_43"},
        {9, "Symbol1copy3_38"},
        {2, "exe_j_35"},
        {9, "exe_b_19"},
        {1, "exe_a2_9"},
    };
    for (const auto& [unit, className] : cases) {
        SCOPED_TRACE("unit " + std::to_string(unit) + " " + className);
        WorkbookPage p(unit, className);
        const ChoicePage& row = p.row();
        const auto q = static_cast<std::size_t>(row.questions);
        const auto expectOrder = [&](const char* when) {
            SCOPED_TRACE(when);
            Clip& page = p.page();
            const std::size_t n = page.numChildren();
            // Keeps the depths distinguishable. With n equal to q + 3 the highlights at Three and
            // at Top would fill the same indices, 3 to q + 2, and a mix-up could not be told by
            // the range alone.
            ASSERT_GT(n, q + 3);
            for (std::size_t k = 1; k <= q; ++k) {
                // At 0 and 3 each highlight goes beneath the earlier ones; on top, above them.
                std::size_t index = 0;
                // Inserting at a fixed index pushes the earlier highlights up by one, so the last
                // one built is lowest. With three questions, highlights 1, 2, 3 end at 2, 1, 0 for
                // Bottom and at 5, 4, 3 for Three. For Top on a page of 20 children they end at
                // 17, 18, 19.
                switch (row.selectorDepth) {
                case SelectorDepth::Bottom:
                    index = q - k;
                    break;
                case SelectorDepth::Three:
                    index = 3 + q - k;
                    break;
                case SelectorDepth::Top:
                    index = n - q + k - 1;
                    break;
                }
                Clip& s = p.selector(static_cast<int>(k));
                EXPECT_EQ(page.childIndex(s), index) << s.name();
                EXPECT_FALSE(s.visible()) << s.name();
                expectAt(s, 0, 0);
                EXPECT_EQ(s.currentFrame(), row.selectorFrame) << s.name();
            }
        };
        expectOrder("set up");
        // Solve, and the popup lies above every highlight; try-again builds them again alike.
        p.answer(row.rightAns);
        p.check();
        Clip* good = p.popup("Good");
        ASSERT_NE(good, nullptr);
        // The last child is drawn on top, so the popup covers even highlights of depth Top, which
        // were the last children until it opened.
        EXPECT_EQ(p.page().childIndex(*good), p.page().numChildren() - 1);
        p.close("Good");  // the popup's artwork covers the try-again button
        p.again();
        EXPECT_EQ(p.popup("Good"), nullptr);
        expectOrder("after try-again");
    }
}

TEST(WorkbookChoicePage, EightQuestionPageLocksAllSixteenChoicesAndResetsAllEightHighlights) {
    WorkbookPage p(10, "exe_a2copy3_50");
    p.answer("21122111");
    p.check();
    Clip* good = p.popup("Good");
    ASSERT_NE(good, nullptr);
    expectAt(*good, -17.1, -2.95);
    for (int q = 1; q <= 8; ++q) {
        expectOnChoice(p.selector(q), p.ch(q, p.row().rightAns[static_cast<std::size_t>(q - 1)] - '0'));
        // Both choices of a question are locked, the picked one and the other, unlike after a
        // wrong check.
        for (int c = 1; c <= 2; ++c) EXPECT_FALSE(p.ch(q, c).mouseEnabled()) << "ch" << q << c;
    }
    Clip& checkBtn = p.at("checkBtn");
    EXPECT_FALSE(checkBtn.mouseEnabled());
    p.close("Good");
    p.again();
    EXPECT_EQ(p.popup("Good"), nullptr);
    for (int q = 1; q <= 8; ++q) {
        EXPECT_FALSE(p.selector(q).visible());
        for (int c = 1; c <= 2; ++c) EXPECT_TRUE(p.ch(q, c).mouseEnabled()) << "ch" << q << c;
    }
    // The check button stays as the solved page left it: a press where it stands judges nothing.
    const auto box = checkBtn.bounds(p.h.stage());
    ASSERT_TRUE(box.has_value());
    const stage::Point centre{box->x + box->width / 2, box->y + box->height / 2};
    // A Hand cursor marks a live button, so its absence shows the button is still disabled before
    // the press is tried.
    EXPECT_NE(p.h.stage().cursorAt(centre), stage::Cursor::Hand);
    p.h.pressAt(centre);
    p.h.releaseAt(centre);
    EXPECT_EQ(p.popup("Good"), nullptr);
    EXPECT_EQ(p.popup("Wrong"), nullptr);
    // The first answer click arms it again, and the first wrong check is on frame 2.
    p.h.click(p.ch(1, 1));
    // Question 1's right answer is 2, and the other seven are unanswered, so this check is judged
    // wrong.
    p.check();
    ASSERT_NE(p.popup("Wrong"), nullptr);
    // The Good check earlier did not count as an attempt; the popup starts at frame 2 as on a new
    // page.
    EXPECT_EQ(p.popup("Wrong")->currentFrame(), 2);
}

TEST(WorkbookChoicePage, Unit6PagePlaysFromTheLowerCaseFolder) {
    WorkbookPage p(6, "Symbol1copy9_39");
    const std::size_t before = p.mark();
    p.h.press(p.word(3));
    p.h.release(p.word(3));
    // The list covers press and release together, so one entry means that the release started
    // nothing.
    EXPECT_EQ(p.startedSince(before), Files{p.wordFile("workbook", 3)});
    // A check that stops nothing: the word goes on under the Good popup.
    p.answer("321");
    p.check();
    Clip* good = p.popup("Good");
    ASSERT_NE(good, nullptr);
    expectAt(*good, 54, 85);
    // This page's stop mode is None. With All or Channel the word would have ended at the check.
    EXPECT_TRUE(p.isPlaying(p.wordFile("workbook", 3)));
    // After Good the buttons still play, each press once.
    p.close("Good");
    const std::size_t more = p.mark();
    p.h.press(p.word(1));
    EXPECT_EQ(p.startedSince(more), Files{p.wordFile("workbook", 1)});
}

TEST(WorkbookChoicePage, ReleaseRescalesOnlyTheButtonPressedLast) {
    // Unit 6 `Symbol1copy9_39`: a release away from the buttons leaves the pressed one grown.
    WorkbookPage p(6, "Symbol1copy9_39");
    // A point on a choice, which is no word button, so releases there reach none of them.
    const stage::Point away = p.h.aim(p.ch(1, 1));
    p.h.release(p.word(0));  // before any press: nothing changes
    for (int n = 0; n < 4; ++n) expectScale(p.word(n), 1);
    p.h.press(p.word(1));
    p.h.releaseAt(away);
    expectScale(p.word(1), 1.05);
    p.h.press(p.word(2));
    p.h.releaseAt(away);
    // The page remembers one pressed button, and the press on word2 replaced word1. A release over
    // any wired button resets the remembered one: word2 returns to 1, word1 stays at 1.05 and
    // word0, merely released over, is unchanged.
    p.h.release(p.word(0));
    expectScale(p.word(2), 1);
    expectScale(p.word(1), 1.05);
    expectScale(p.word(0), 1);
}

TEST(WorkbookChoicePage, Unit7FifthWordButtonIsPlacedButNeverWired) {
    WorkbookPage p(7, "exe_phonics_a_32");
    Clip& fifth = p.word(4);
    // The placed scale is read, not assumed to be 1, since the check is that press and release
    // leave it as it was.
    const double scale = fifth.scaleX();
    EXPECT_NE(p.h.stage().cursorAt(p.h.aim(fifth)), stage::Cursor::Hand);
    const std::size_t before = p.mark();
    p.h.press(fifth);
    p.h.release(fifth);
    EXPECT_TRUE(p.startedSince(before).empty());
    expectScale(fifth, scale);

    EXPECT_EQ(p.h.stage().cursorAt(p.h.aim(p.word(3))), stage::Cursor::Hand);
    p.h.press(p.word(3));
    p.h.release(p.word(3));
    const std::string word3 = p.wordFile("workBook", 3);
    // Measured from the mark set before the fifth button was pressed, so the single entry also
    // confirms that button started no sound.
    EXPECT_EQ(p.startedSince(before), Files{word3});
    // The page stops its own channel at the check, not at an answer click.
    p.answer("121");
    EXPECT_TRUE(p.isPlaying(word3));
    p.check();
    // Stop mode Channel: the word survives the answer clicks and ends with the check, even though
    // the answers are right.
    EXPECT_FALSE(p.isPlaying(word3));
    ASSERT_NE(p.popup("Good"), nullptr);
    expectAt(*p.popup("Good"), -14.05, -99.95);
}

TEST(WorkbookChoicePage, Unit9SevenButtonsPlayRecordingsFourToTen) {
    WorkbookPage p(9, "Symbol1copy3_38");
    EXPECT_EQ(p.page().child("word7"), nullptr);
    for (int n = 0; n <= 6; ++n) {
        SCOPED_TRACE("word" + std::to_string(n));
        const std::size_t before = p.mark();
        p.h.press(p.word(n));
        // Button n plays file n + 4: word0 starts word4.mp3 and word6 starts word10.mp3. It is
        // compared before the release, so the sound must start on the press.
        EXPECT_EQ(p.startedSince(before), Files{p.wordFile("workBook", n + 4)});
        expectScale(p.word(n), 1.05);
        p.h.release(p.word(n));
        expectScale(p.word(n), 1);
    }
    // The last button grown by its press shrinks at a release over another button.
    p.h.press(p.word(6));
    p.h.releaseAt(p.h.aim(p.ch(1, 1)));
    expectScale(p.word(6), 1.05);
    // word0 is released over without being pressed, yet word6 is the one that shrinks, because the
    // release acts on the last button pressed.
    p.h.release(p.word(0));
    expectScale(p.word(6), 1);
    expectScale(p.word(0), 1);
}

}  // namespace
