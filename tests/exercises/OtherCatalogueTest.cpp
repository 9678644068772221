// Every multi-select and typing page of the course, from its real module file: one wrong part of
// the answer gives `Wrong` on frame 2 at the page's popup point; put right, `Good` at the same point.
// And every word-sound button of those pages plays a recording that says what the content gives it,
// the text drawn on it where it shows one.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "CourseContent.h"
#include "CourseSource.h"
#include "OtherPage.h"
#include "exercises/PagePlan.h"
#include "exercises/other/MultiSelect.h"
#include "exercises/other/Typing.h"
#include "support/ExercisePageDriver.h"
#include "support/Shown.h"

namespace {

using exercises::PlannedPage;
using othertest::OtherPage;

// Runs three checks over pages picked from the page plan by the row type each one holds. The lists
// built here hold pointers into the plan itself and become the test parameters, so the plan must
// outlive the tests. A fixture opens the page of its parameter; each answer test then leaves one
// part wrong and hands a shared helper the step that puts it right. The word-button test instead
// compares the recordings started with the course content.
template <class Row>
std::vector<const PlannedPage*> pagesOfKind() {
    std::vector<const PlannedPage*> out;
    for (const PlannedPage& p : exercises::pagePlan())
        if (std::holds_alternative<const Row*>(p.row)) out.push_back(&p);
    return out;
}

// GoogleTest wants names unique within one instantiation, hence unit, section and class name
// together.
std::string caseName(const testing::TestParamInfo<const PlannedPage*>& info) {
    const PlannedPage& p = *info.param;
    return support::pageTestName(p.unit, p.section, p.className);
}

class OnePageOfAKind : public testing::TestWithParam<const PlannedPage*> {
protected:
    // GoogleTest builds a new fixture for each test, so each starts on a freshly opened page.
    OtherPage p{GetParam()->unit, GetParam()->section, GetParam()->className};

    // Call it with exactly one part of the answer still wrong; `putRight` must mend that part
    // alone. It runs after `Wrong` is closed, because the page is checked a second time with the
    // rest of the answer kept.
    void expectWrongThenGood(const exercises::ExerciseSettings& row, const std::function<void()>& putRight) {
        p.click("checkBtn");
        ASSERT_NE(p.wrong(), nullptr);
        EXPECT_EQ(p.wrong()->currentFrame(), 2);
        EXPECT_TRUE(othertest::standsAt(*p.wrong(), row.wrongPos));
        p.close(p.wrong());
        putRight();
        p.click("checkBtn");
        ASSERT_NE(p.good(), nullptr);
        EXPECT_TRUE(othertest::standsAt(*p.good(), row.goodPos));
        // `Good` must be the last child, so that it is drawn over the rest of the page.
        EXPECT_EQ(p.d.page().childIndex(*p.good()), p.d.page().numChildren() - 1);
    }
};

using MultiSelectPages = OnePageOfAKind;
using TypingPages = OnePageOfAKind;

TEST_P(MultiSelectPages, AllButOneRightChipIsWrongAndAllOfThemRight) {
    const auto& row = *std::get<const exercises::MultiSelectPage*>(GetParam()->row);
    // The first right chip is held back and the others are clicked: with chips 1, 3 and 4 right,
    // `left` is 1 and the clicks go to 3 and 4.
    int left = -1;
    for (int n = 0; n < row.wired; ++n) {
        if (!exercises::holds(row.rightAns, n)) continue;
        if (left < 0)
            left = n;
        else
            p.h.click(p.at(exercises::chipName(n)));
    }
    // Without a right chip among the wired ones, `left` would still be -1 and name no chip.
    ASSERT_GE(left, 0);
    expectWrongThenGood(row, [&] { p.h.click(p.at(exercises::chipName(left))); });
}

TEST_P(TypingPages, OneWrongLetterIsWrongAndEveryLetterRight) {
    const auto& row = *std::get<const exercises::TypingPage*>(GetParam()->row);
    const std::size_t last = row.answers.size() - 1;
    for (std::size_t n = 0; n < row.answers.size(); ++n) {
        p.h.click(p.at(exercises::fieldName(static_cast<int>(n))));
        // "q" is the wrong letter unless the answer is "q" itself, then "z". Answers a j d l h w
        // are typed as a j d l h q.
        p.h.type(n == last ? std::string(row.answers[n] == "q" ? "z" : "q") : std::string(row.answers[n]));
    }
    expectWrongThenGood(row, [&] {
        // The check has emptied the wrong field, so the right text is typed alone and not after
        // the wrong letter.
        p.h.click(p.at(exercises::fieldName(static_cast<int>(last))));
        p.h.type(row.answers[last]);
    });
}

const content::CourseSource& course() { return contenttest::courseContent(); }

template <class Row>
std::vector<const PlannedPage*> withWordButtons() {
    std::vector<const PlannedPage*> out;
    for (const PlannedPage* p : pagesOfKind<Row>())
        if (std::get<const Row*>(p->row)->wordSounds) out.push_back(p);
    return out;
}

class WordButtonsOfAPage : public OnePageOfAKind {};

TEST_P(WordButtonsOfAPage, EverySaysWhatTheContentGivesIt) {
    const auto phrases = support::recordingPhrases(p.h.appDir());
    const content::PageContent& content = course().page(GetParam()->unit, GetParam()->section, GetParam()->className);
    // An empty list would let the loop pass without testing a button.
    ASSERT_FALSE(content.words.empty());
    for (std::size_t n = 0; n < content.words.size(); ++n) {
        stage::Clip& button = p.at("word" + std::to_string(n));
        // Marks the voices so far, so that sounds started earlier, such as a module's opening
        // sound, are not counted for this button.
        const std::size_t from = p.h.audio().voices().size();
        p.h.press(button);
        p.h.release(button);
        const auto started = p.h.audio().startedSince(from);
        // Press and release together must start one sound; stopping here also protects `front()`
        // below.
        ASSERT_EQ(started.size(), 1u) << "word" << n;
        const auto phrase = phrases.find(started.front());
        ASSERT_NE(phrase, phrases.end()) << started.front() << " is not in the recordings list";
        EXPECT_EQ(phrase->second, content.words[n]) << "word" << n;
        const std::string shown = support::textsIn(button);
        if (!shown.empty()) {
            // On a numbered page the text counts from one, so `word0` shows "1". Buttons without
            // text skip this.
            EXPECT_EQ(shown, content.numbered ? std::to_string(n + 1) : content.words[n]) << "word" << n;
        }
    }
}

std::vector<const PlannedPage*> allWithWordButtons() {
    std::vector<const PlannedPage*> out = withWordButtons<exercises::MultiSelectPage>();
    for (const PlannedPage* p : withWordButtons<exercises::TypingPage>()) out.push_back(p);
    return out;
}

INSTANTIATE_TEST_SUITE_P(PagesWithWordButtons, WordButtonsOfAPage, testing::ValuesIn(allWithWordButtons()), caseName);
INSTANTIATE_TEST_SUITE_P(AllMultiSelectPages, MultiSelectPages,
                         testing::ValuesIn(pagesOfKind<exercises::MultiSelectPage>()), caseName);
INSTANTIATE_TEST_SUITE_P(AllTypingPages, TypingPages, testing::ValuesIn(pagesOfKind<exercises::TypingPage>()),
                         caseName);

// The suites above take their cases from the plan, so a page lost from it would only shorten them;
// the fixed counts make that fail.
TEST(OtherCatalogues, PlanSevenMultiSelectAndSixTypingPages) {
    EXPECT_EQ(pagesOfKind<exercises::MultiSelectPage>().size(), 7u);
    EXPECT_EQ(pagesOfKind<exercises::TypingPage>().size(), 6u);
}

}  // namespace
