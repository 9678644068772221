// Every single-choice page of the course, from its real module file: right answers give `Good`,
// one wrong question gives `Wrong` and hides that question's highlight, each word-sound button
// plays the file its row names. And the activities and review rows checked against the course's
// page plan: spot rows in full, and counts that show a dropped, doubled or mistyped row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <iterator>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "ChoiceRowCheck.h"
#include "CoursePage.h"
#include "controls/WordSoundButtons.h"
#include "exercises/PagePlan.h"
#include "exercises/choice/ChoiceCatalogue.h"
#include "exercises/choice/SingleChoice.h"
#include "stage/Stage.h"
#include "support/ExercisePageDriver.h"
#include "support/Harness.h"

namespace {

using exercises::ChoicePage;
using exercises::SelectorDepth;
using exercises::SoundStopMode;
using stage::Clip;
using Files = std::vector<std::string>;

// ---------------------------------------------------------------------------------------------
// Every page on its module

// A row, and its place in the page plan (the navigator frame it stands on, less one).
struct PageCase {
    // Points at the catalogue's own row; the same address is handed to plannedPageOf, so a copy of
    // the row must not stand in for it.
    const ChoicePage* row;
    // Counts from 0, so a page on navigator frame 3 has index 2. It is -1 when the plan holds no
    // page for the row.
    int index;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PageCase. An unplanned row, with index -1, prints as page 0.
void PrintTo(const PageCase& c, std::ostream* os) {
    *os << "unit " << c.row->unit << " " << c.row->section << " " << c.row->className << ", page " << c.index + 1;
}

// Runs while the tests are being registered, before any fixture exists, so a row without a planned
// page is not reported here. It travels on as index -1 and meets the frame check in SetUp.
std::vector<PageCase> allPages() {
    std::vector<PageCase> out;
    // The cases keep the address of each row after this loop has ended, so both calls must give
    // views of lasting tables and not containers of their own.
    for (const auto rows : {exercises::activitiesReviewPages(), exercises::workbookPages()})
        for (const ChoicePage& row : rows) {
            // Pages of other kinds may stand between a module's single-choice pages.
            const exercises::PlannedPage* planned = exercises::plannedPageOf(&row);
            out.push_back({&row, planned ? planned->frame - 1 : -1});
        }
    // The order is activities and review first, then workbook, each in catalogue order.
    return out;
}

// GoogleTest needs a different name for every case. The class name alone would clash, since
// exe_a1_9 stands in units 3 and 4 among others, so unit and section go in too.
std::string caseName(const testing::TestParamInfo<PageCase>& info) {
    const ChoicePage& r = *info.param.row;
    return support::pageTestName(r.unit, r.section, r.className);
}

// Runs one catalogue row per case: SetUp opens the row's page in its module, and the test bodies
// then compare what stands on that page with the row's data.
class ChoicePageOnItsModule : public testing::TestWithParam<PageCase>, protected choicetest::CoursePage {
protected:
    // The checks go from the outside in: the right frame, then a clip at the page's path, then its
    // script. page() is used only once the clip is known to exist, and a fatal failure here keeps
    // the test body from running.
    void SetUp() override {
        open(*GetParam().row);
        ASSERT_EQ(navigatorFrame(), GetParam().index + 1);
        ASSERT_NE(h.tryFind(path()), nullptr) << "no page clip " << path();
        ASSERT_NE(page().script<exercises::SingleChoice>(), nullptr) << path() << " runs no single-choice page";
    }

    // Questions count from 1 and the answers are one digit each: with "132123", question 2 reads
    // index 1, '3', and gives 3. q must lie between 1 and the length of rightAns, as nothing
    // checks it here.
    int rightOf(int q) const { return row().rightAns[static_cast<std::size_t>(q - 1)] - '0'; }
    // Judges whether a clip can be pressed by the cursor the stage gives at the harness's aiming
    // point, not by a flag on the clip.
    bool handOver(Clip& c) { return h.stage().cursorAt(h.aim(c)) == stage::Cursor::Hand; }
};

// Both checks are non-fatal, so a clip that is off in x and y reports both, with its name.
void expectAt(const Clip& c, double x, double y) {
    EXPECT_DOUBLE_EQ(c.x(), x) << c.name();
    EXPECT_DOUBLE_EQ(c.y(), y) << c.name();
}

// Goes through all the buttons placed, not only the wired ones. The unit 7 workbook page places
// five and wires four: word0 to word3 must each play a file, while word4 must show no hand and
// start nothing.
TEST_P(ChoicePageOnItsModule, WordButtonsPlayTheirFiles) {
    if (!row().wordSounds) {
        EXPECT_EQ(page().child("word0"), nullptr) << "a page without word sounds places word0";
        return;
    }
    const auto& w = *row().wordSounds;
    for (int n = 0; n < w.placed; ++n) {
        SCOPED_TRACE("word" + std::to_string(n));
        Clip& button = at("word" + std::to_string(n));
        // Taken before the press, so that the sounds started by earlier buttons are left out of
        // the comparison below.
        const std::size_t before = h.audio().voices().size();
        const bool wired = n < w.wired;
        EXPECT_EQ(handOver(button), wired);
        h.press(button);
        h.release(button);
        // Compares the whole list, so a second sound started by the same press or release fails
        // too. With firstFile 5, button 2 must start file number 7 and nothing else.
        EXPECT_EQ(startedSince(before), wired ? Files{wordFile(w.folder, w.firstFile + n)} : Files{});
    }
    // Names count from 0, so the name after the last one must be missing; otherwise the page
    // places more buttons than the row says.
    EXPECT_EQ(page().child("word" + std::to_string(w.placed)), nullptr);
}

// Plays a page through in two rounds: all questions answered with one wrong, then only that one
// corrected. The second round therefore also shows that the other answers survive try-again.
TEST_P(ChoicePageOnItsModule, OneWrongQuestionThenAllRight) {
    const int questions = row().questions;
    // The extra row stands on the page but takes no answer: nothing is highlighted or armed.
    for (int c = 1; c <= row().inertRowChoices; ++c) {
        // The extra row is numbered as if it were one more question, after the last real one.
        Clip& inert = ch(questions + 1, c);
        EXPECT_FALSE(handOver(inert)) << inert.name();
        // Clicked although it shows no hand; the checks that follow would show a highlight or an
        // armed check button if the click had counted.
        h.click(inert);
    }
    EXPECT_FALSE(handOver(at("checkBtn")));
    for (int q = 1; q <= questions; ++q) EXPECT_FALSE(selector(q).visible()) << "highlight " << q;
    // Nothing may stand beyond the planned choices. Without an extra row this asks for choice 1 of
    // the next question; with an extra row of two choices, for its choice 3.
    EXPECT_EQ(page().child(exercises::choiceName(questions + 1, row().inertRowChoices + 1)), nullptr);

    // A different question is the wrong one from page to page.
    const int wrongQ = GetParam().index % questions + 1;
    // Takes the choice after the right one, wrapping at the end: of three choices, right 1 gives 2
    // and right 3 gives 1. It needs at least two choices, as with one it would return the right
    // answer.
    const int wrongC = rightOf(wrongQ) % row().choices + 1;
    for (int q = 1; q <= questions; ++q) h.click(ch(q, q == wrongQ ? wrongC : rightOf(q)));
    h.click(at("checkBtn"));
    ASSERT_EQ(popup(true), nullptr);
    Clip* wrong = popup(false);
    ASSERT_NE(wrong, nullptr);
    EXPECT_EQ(wrong->currentFrame(), 2);
    expectAt(*wrong, row().wrongPos.x, row().wrongPos.y);
    // The highlights of right answers must also sit exactly on the chosen clip. For the wrong
    // question only the hiding is checked, not the position.
    for (int q = 1; q <= questions; ++q) {
        Clip& s = selector(q);
        EXPECT_EQ(s.visible(), q != wrongQ) << s.name();
        if (q != wrongQ) expectAt(s, ch(q, rightOf(q)).x(), ch(q, rightOf(q)).y());
    }
    h.click(*wrong->child("exitTry"));
    // The popup has to be gone before the second round, or the same check after the next click on
    // checkBtn could not tell an old popup from a new one.
    ASSERT_EQ(popup(false), nullptr);

    // Only the wrong question is answered again. If try-again had dropped the other answers, this
    // check could not bring up the good popup.
    h.click(ch(wrongQ, rightOf(wrongQ)));
    h.click(at("checkBtn"));
    ASSERT_EQ(popup(false), nullptr);
    Clip* good = popup(true);
    ASSERT_NE(good, nullptr);
    expectAt(*good, row().goodPos.x, row().goodPos.y);
    for (int q = 1; q <= questions; ++q) EXPECT_TRUE(selector(q).visible()) << "highlight " << q;
}

// Each TEST_P above runs once for every row from allPages.
INSTANTIATE_TEST_SUITE_P(AllSingleChoicePages, ChoicePageOnItsModule, testing::ValuesIn(allPages()), caseName);

// ---------------------------------------------------------------------------------------------
// The activities and review rows as the course plan gives them

const ChoicePage* findRow(int unit, std::string_view section, std::string_view className) {
    // Searches one module only, since a class name can occur in several units. Gives null when the
    // module has no such row; the pointer refers to the catalogue's row.
    for (const ChoicePage& p : exercises::choicePagesOf(unit, section))
        if (p.className == className) return &p;
    return nullptr;
}

// Key appears only in the return type, so each call has to name it. A key that no row has is
// absent from the map rather than zero, so comparing whole maps also catches a value that was not
// expected at all.
template <class Key, class F>
std::map<Key, int> countBy(std::span<const ChoicePage> rows, F key) {
    std::map<Key, int> out;
    for (const ChoicePage& p : rows) ++out[key(p)];
    return out;
}

TEST(ActivitiesReviewCatalogue, CountsMatchThePlan) {
    const auto rows = exercises::activitiesReviewPages();
    // The base for the tables below: the counts in each of them add up to 35, so a mistyped value
    // shows as one count too low and another too high.
    ASSERT_EQ(rows.size(), 35U);
    const std::map<std::pair<int, std::string_view>, int> perModule{
        {{1, "activities"}, 1},  {{1, "review"}, 3},     {{2, "activities"}, 2}, {{2, "review"}, 1},
        {{3, "activities"}, 4},  {{3, "review"}, 1},     {{4, "activities"}, 1}, {{4, "review"}, 3},
        {{5, "activities"}, 2},  {{5, "review"}, 1},     {{6, "activities"}, 3}, {{7, "activities"}, 1},
        {{7, "review"}, 1},      {{8, "activities"}, 3}, {{9, "activities"}, 2}, {{9, "review"}, 2},
        {{10, "activities"}, 3}, {{10, "review"}, 1},
    };
    // The extra parentheses are needed because the comma inside the template arguments would
    // otherwise split the macro's arguments.
    EXPECT_EQ((countBy<std::pair<int, std::string_view>>(rows, [](auto& p) { return std::pair(p.unit, p.section); })),
              perModule);
    // Each module's rows are contiguous, so the module lookup finds every one of them.
    for (const auto& [module, n] : perModule)
        EXPECT_EQ(exercises::choicePagesOf(module.first, module.second).size(), static_cast<std::size_t>(n))
            << "unit " << module.first << " " << module.second;
    // Unit 6 has no review rows, so it has no key in the map above and is asked for separately;
    // the lookup must give an empty result.
    EXPECT_EQ(exercises::choicePagesOf(6, "review").size(), 0U);

    EXPECT_EQ(countBy<SoundStopMode>(rows, [](auto& p) { return p.soundStopMode; }),
              (std::map<SoundStopMode, int>{
                  {SoundStopMode::All, 14}, {SoundStopMode::Channel, 6}, {SoundStopMode::None, 15}}));
    // These ten are the rows that open the table in WordSoundPagesAndTheirFiles; a page gaining or
    // losing its sounds changes both places.
    EXPECT_EQ(countBy<bool>(rows, [](auto& p) { return p.wordSounds.has_value(); }),
              (std::map<bool, int>{{false, 25}, {true, 10}}));
    EXPECT_EQ(countBy<int>(rows, [](auto& p) { return p.selectorFrame; }),
              (std::map<int, int>{{2, 4}, {5, 12}, {6, 18}, {11, 1}}));
    EXPECT_EQ(countBy<SelectorDepth>(rows, [](auto& p) { return p.selectorDepth; }),
              (std::map<SelectorDepth, int>{
                  {SelectorDepth::Top, 10}, {SelectorDepth::Bottom, 17}, {SelectorDepth::Three, 8}}));
    EXPECT_EQ(countBy<std::string_view>(rows, [](auto& p) { return p.selectorClip; }),
              (std::map<std::string_view, int>{{"Selector", 34}, {"Selector3", 1}}));
    EXPECT_EQ(countBy<bool>(rows, [](auto& p) { return p.selectorFit; }),
              (std::map<bool, int>{{false, 1}, {true, 34}}));
    EXPECT_EQ(countBy<bool>(rows, [](auto& p) { return p.lockCheckBtn; }),
              (std::map<bool, int>{{false, 3}, {true, 32}}));
    EXPECT_EQ(countBy<int>(rows, [](auto& p) { return p.inertRowChoices; }),
              (std::map<int, int>{{0, 33}, {2, 1}, {3, 1}}));
    int answers = 0;
    for (const ChoicePage& p : rows) {
        answers += p.questions;
        if (p.wordSounds) {
            // Holds for these rows only. The workbook has a page with more buttons placed than
            // wired, so this cannot move to the course-wide test.
            EXPECT_EQ(p.wordSounds->wired, p.wordSounds->placed) << "unit " << p.unit << " " << p.className;
        }
    }
    // Read as questions times pages: ten pages of two, eight of three, thirteen of four, one of
    // five and three of six, which makes 35 pages and 119 questions. Only the total is compared.
    EXPECT_EQ(answers, 2 * 10 + 3 * 8 + 4 * 13 + 5 + 6 * 3);
}

// Every single-choice row of the course, workbook included: one right answer per question, each
// one of the page's choices, and a sound list stopped only where the page has word-sound buttons.
TEST(ChoiceCatalogue, EveryRowIsWellFormed) {
    for (const auto rows : {exercises::activitiesReviewPages(), exercises::workbookPages()})
        for (const ChoicePage& p : rows) {
            SCOPED_TRACE("unit " + std::to_string(p.unit) + " " + std::string(p.section) + " " +
                         std::string(p.className));
            // rightOf indexes this string by question number, so a string that is too short would
            // be read past its answers.
            EXPECT_EQ(p.rightAns.size(), static_cast<std::size_t>(p.questions));
            // Each answer is a single digit counted from 1, so '0' fails, and so does '4' on a
            // page of three choices.
            for (char d : p.rightAns) EXPECT_TRUE(d >= '1' && d - '0' <= p.choices) << d;
            // Goes one way only: a page with word sounds may use another mode, as unit 1's
            // exe_d_20 does with All.
            if (p.soundStopMode == SoundStopMode::Channel) {
                EXPECT_TRUE(p.wordSounds.has_value());
            }
        }
}

// The planned counts over every single-choice page of the course, workbook included.
TEST(ActivitiesReviewCatalogue, CourseWideCountsMatchThePlan) {
    // Reading a mode that no row uses inserts it with 0, which is what lets the CheckOnly line
    // below compare against zero.
    std::map<SoundStopMode, int> modes;
    int unlocked = 0;
    for (const auto rows : {exercises::activitiesReviewPages(), exercises::workbookPages()})
        for (const ChoicePage& p : rows) {
            ++modes[p.soundStopMode];
            unlocked += p.lockCheckBtn ? 0 : 1;
        }
    EXPECT_EQ(modes[SoundStopMode::All], 18);
    EXPECT_EQ(modes[SoundStopMode::Channel], 9);
    EXPECT_EQ(modes[SoundStopMode::CheckOnly], 0);
    // The activities and review rows already account for three, so no workbook page may leave its
    // check button unlocked.
    EXPECT_EQ(unlocked, 3);
}

// Class names serve as keys within a unit only, which is why findRow takes the unit as well.
TEST(ActivitiesReviewCatalogue, ClassNamesRepeatOnlyAcrossUnits) {
    std::set<std::pair<int, std::string_view>> seen;
    std::map<std::string_view, std::vector<int>> unitsOf;
    for (const ChoicePage& p : exercises::activitiesReviewPages()) {
        // emplace reports false when the pair is already there, so the second row of a doubled
        // pair is the one that fails.
        EXPECT_TRUE(seen.emplace(p.unit, p.className).second) << p.className << " twice in unit " << p.unit;
        unitsOf[p.className].push_back(p.unit);
    }
    // The units stand in catalogue order, so these lists also depend on the rows being sorted by
    // unit. A name that is gone gives an empty list and a plain mismatch.
    EXPECT_EQ(unitsOf["exe_a1_9"], (std::vector<int>{3, 4, 6, 8, 9, 10}));
    EXPECT_EQ(unitsOf["exe_a_10"], (std::vector<int>{1, 7, 10}));
    EXPECT_EQ(unitsOf["exe_a2_21"], (std::vector<int>{1, 8}));
    EXPECT_EQ(unitsOf["exe_b_24"], (std::vector<int>{6, 8}));
    EXPECT_EQ(unitsOf["exe_d_35"], (std::vector<int>{2, 5}));
}

// The two using enum lines let the table write Top or All without a prefix; they work together
// only while the two enums share no enumerator name.
TEST(ActivitiesReviewCatalogue, SpotRowsHoldTheirPlannedValues) {
    using enum SelectorDepth;
    using enum SoundStopMode;
    // clang-format off
    const choicetest::PlannedRow cases[] = {
        {1,  "activities", "exe_a2_21",     0, 2, 2, "22",     6,  Top,    All,     false, {-17.5,  -3},      {-17.5,  -3}},
        {1,  "review",     "exe_d_20",      1, 3, 2, "211",    5,  Bottom, All,     true,  {-14,    -14},     {-14,    -14}},
        {2,  "review",     "exe_d_18",      0, 2, 2, "21",     6,  Bottom, All,     true,  {-15.3,  -16.05},  {-15.3,  -16.05}},
        {3,  "activities", "exe_a1_9",      0, 6, 3, "132123", 6,  Top,    All,     true,  {-14,    -100},    {-14,    -100}},
        {3,  "activities", "exe_d_29",      3, 4, 2, "2112",   6,  Bottom, All,     true,  {-14.15, -22.9},   {-14.15, -22.9}},
        {4,  "review",     "exe_dcopy_36",  2, 4, 2, "2212",   6,  Three,  None,    true,  {-14.7,  -16.95},  {-14.7,  -16.95}},
        {6,  "activities", "exe_a2_19",     1, 4, 3, "1211",   2,  Top,    All,     false, {-17.4,  -3},      {-17.4,  -3}},
        {7,  "review",     "exe_a_10",      0, 4, 3, "1232",   6,  Three,  None,    true,  {-14.65, -99.85},  {-14.65, -99.85}},
        {8,  "activities", "exe_a2_21",     1, 2, 2, "11",     5,  Bottom, Channel, true,  {-17.55, -3},      {-17.55, -3}},
        {9,  "review",     "exe_dcopy2_52", 0, 4, 2, "2112",   5,  Bottom, None,    true,  {-14,    -17},     {-14,    -17}},
        {10, "activities", "exe_a1copy_20", 1, 3, 3, "211",    2,  Bottom, Channel, true,  {-14.05, -99.95},  {-14.05, -99.95}},
        {10, "review",     "exe_a_10",      0, 4, 2, "1212",   11, Three,  None,    true,  {-13.9,  -100.05}, {-13.8,  -100.05}},
    };
    // clang-format on
    for (const auto& c : cases) choicetest::expectPlannedRow(c);

    // The pages that differ from the rest beyond their data.
    const ChoicePage* review10 = findRow(10, "review", "exe_a_10");
    ASSERT_NE(review10, nullptr);
    EXPECT_FALSE(review10->selectorFit);
    // The wrong popup stands at -13.8 and the good one at -13.9. The difference of two such
    // doubles is not exactly 0.1, hence the tolerance.
    EXPECT_NEAR(review10->wrongPos.x - review10->goodPos.x, 0.1, 1e-9);
    EXPECT_EQ(findRow(3, "activities", "exe_d_29")->selectorClip, "Selector3");
    EXPECT_EQ(findRow(1, "review", "exe_dcopy_14")->inertRowChoices, 2);
    EXPECT_EQ(findRow(10, "activities", "exe_a1copy_20")->inertRowChoices, 3);
    // The two unit 4 pages share everything but their word sounds.
    const ChoicePage& a = *findRow(4, "review", "exe_dcopy2_38");
    const ChoicePage& b = *findRow(4, "review", "exe_dcopy3_44");
    // Tied together, the fields compare as one tuple; a new field that the two pages must share
    // has to be added to both sides.
    EXPECT_EQ(std::tie(a.questions, a.choices, a.rightAns, a.selectorFrame, a.selectorDepth, a.soundStopMode),
              std::tie(b.questions, b.choices, b.rightAns, b.selectorFrame, b.selectorDepth, b.soundStopMode));
    EXPECT_NE(a.wordSounds->firstFile, b.wordSounds->firstFile);
    // The unit's exe_a2_21 does have word sounds, so this guards against giving them to the wrong
    // page of the unit.
    EXPECT_FALSE(findRow(8, "activities", "exe_a1_9")->wordSounds.has_value());
}

// The word-sound pages of the course, in catalogue order: activities and review, then the workbook.
TEST(ChoiceCatalogue, WordSoundPagesAndTheirFiles) {
    // One expected row: the first three members identify the page, the others are its word-sound
    // data.
    struct Case {
        int unit;
        std::string_view section, className, folder;
        int firstFile, wired, placed;
        double pressScale, releaseScale;
    };
    // Order matters, as the rows are matched by position. Folder names are compared with their
    // case, so unit 6's "workbook" and the other pages' "workBook" are different values and must
    // not be evened out.
    const Case cases[] = {
        {1, "review", "exe_d_20", "review", 5, 4, 4, 1.05, 1},
        {1, "review", "exe_dcopy_14", "review", 0, 5, 5, 1.05, 1},
        {4, "review", "exe_dcopy2_38", "review", 0, 5, 5, 1.05, 1},
        {4, "review", "exe_dcopy3_44", "review", 5, 3, 3, 1.05, 1},
        {5, "activities", "exe_a2_27", "activities", 0, 5, 5, 1.05, 1},
        {5, "review", "exe_d_35", "review", 0, 5, 5, 1.05, 1},
        {6, "activities", "exe_a2_19", "activities", 0, 5, 5, 1.05, 1},
        {8, "activities", "exe_a2_21", "activities", 0, 3, 3, 1.35, 1.27},
        {9, "review", "exe_dcopy2_52", "review", 0, 5, 5, 1.1, 1.2},
        {10, "activities", "exe_a1copy_20", "activities", 0, 5, 5, 1.05, 1},
        {2, "workbook", "exe_phonics_ccopy_45", "workBook", 0, 4, 4, 1.05, 1},
        {3, "workbook", "exe_phonics_c_27", "workBook", 0, 5, 5, 1.05, 1},
        {4, "workbook", "exe_phonics_ccopy_55", "workBook", 0, 4, 4, 1.05, 1},
        {6, "workbook", "Symbol1copy9_39", "workbook", 0, 4, 4, 1.05, 1},
        {7, "workbook", "exe_phonics_a_32", "workBook", 0, 4, 5, 1.05, 1},
        {8, "workbook", "exe_phonics_b_24", "workBook", 0, 5, 5, 1.05, 1},
        {9, "workbook", "Symbol1copy3_38", "workBook", 4, 7, 7, 1.05, 1},
        {9, "workbook", "exe_phonics_a_29", "workBook", 0, 4, 4, 1.05, 1},
    };
    std::vector<const ChoicePage*> withSounds;
    for (const auto rows : {exercises::activitiesReviewPages(), exercises::workbookPages()})
        for (const ChoicePage& p : rows)
            if (p.wordSounds) withSounds.push_back(&p);
    // Fatal, because the loop below runs to the size of withSounds and uses the same index on
    // cases.
    ASSERT_EQ(withSounds.size(), std::size(cases));
    for (std::size_t i = 0; i < withSounds.size(); ++i) {
        const Case& c = cases[i];
        const ChoicePage& p = *withSounds[i];
        SCOPED_TRACE("unit " + std::to_string(c.unit) + " " + std::string(c.section) + " " + std::string(c.className));
        // Checks first that both sides speak of the same page; after a swapped pair of rows, the
        // mismatches that follow are explained by this one.
        EXPECT_EQ(std::tie(p.unit, p.section, p.className), std::tie(c.unit, c.section, c.className));
        EXPECT_EQ(p.wordSounds->folder, c.folder);
        EXPECT_EQ(p.wordSounds->firstFile, c.firstFile);
        EXPECT_EQ(p.wordSounds->wired, c.wired);
        EXPECT_EQ(p.wordSounds->placed, c.placed);
        EXPECT_DOUBLE_EQ(p.wordSounds->pressScale, c.pressScale);
        EXPECT_DOUBLE_EQ(p.wordSounds->releaseScale, c.releaseScale);
    }
    // Unit 1's exe_d_20 starts its list at the unit's fifth review recording.
    const auto& d20 = *findRow(1, "review", "exe_d_20")->wordSounds;
    EXPECT_EQ(controls::numberedWordSounds(d20.folder, d20.firstFile, d20.wired),
              (Files{"sounds/review/word5.mp3", "sounds/review/word6.mp3", "sounds/review/word7.mp3",
                     "sounds/review/word8.mp3"}));
    // Unit 9's seven buttons play the unit's recordings 4 to 10, in button order.
    const auto& w = *findRow(9, "workbook", "Symbol1copy3_38")->wordSounds;
    // Seven files from number 4 on end at 4 + 7 - 1 = 10. The numbers are not padded, so word10
    // follows word9.
    const auto files = controls::numberedWordSounds(w.folder, w.firstFile, w.wired);
    EXPECT_EQ(files, (Files{"sounds/workBook/word4.mp3", "sounds/workBook/word5.mp3", "sounds/workBook/word6.mp3",
                            "sounds/workBook/word7.mp3", "sounds/workBook/word8.mp3", "sounds/workBook/word9.mp3",
                            "sounds/workBook/word10.mp3"}));
}

}  // namespace
