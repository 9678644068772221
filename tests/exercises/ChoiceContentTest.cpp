// The course content and the single-choice pages' keys agree in the running modules: on every
// page, choosing the choices that the content marks right (found by what each choice shows)
// gives `Good`; and every word-sound button plays a recording that says the text drawn on it.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "CourseContent.h"
#include "CoursePage.h"
#include "CourseSource.h"
#include "exercises/choice/ChoiceCatalogue.h"
#include "support/ExercisePageDriver.h"
#include "support/Shown.h"

namespace {

using exercises::ChoicePage;

const content::CourseSource& course() { return contenttest::courseContent(); }

struct PageCase {
    const ChoicePage* row;
};

void PrintTo(const PageCase& c, std::ostream* os) {
    *os << "unit " << c.row->unit << " " << c.row->section << " " << c.row->className;
}

std::vector<PageCase> pages(bool withWordButtonsOnly) {
    std::vector<PageCase> out;
    for (const auto rows : {exercises::activitiesReviewPages(), exercises::workbookPages()})
        for (const ChoicePage& row : rows)
            if (!withWordButtonsOnly || row.wordSounds) out.push_back({&row});
    return out;
}

std::string caseName(const testing::TestParamInfo<PageCase>& info) {
    const ChoicePage& r = *info.param.row;
    return support::pageTestName(r.unit, r.section, r.className);
}

// What a choice clip shows, in the content's own terms.
content::Item shownItem(const stage::Clip& choice) { return {support::textsIn(choice), support::picturesIn(choice)}; }

class ChoiceContent : public testing::TestWithParam<PageCase>, protected choicetest::CoursePage {
protected:
    void SetUp() override {
        open(*GetParam().row);
        ASSERT_NE(h.tryFind(path()), nullptr) << "no page clip " << path();
        content_ = &course().page(row().unit, row().section, row().className);
    }
    const content::PageContent* content_ = nullptr;
};

TEST_P(ChoiceContent, ChoosingTheChoicesTheContentMarksRightGivesGood) {
    for (int q = 1; q <= row().questions; ++q) {
        const content::Item& answer = content_->questions[static_cast<std::size_t>(q - 1)].answer;
        std::vector<int> showing;
        for (int c = 1; c <= row().choices; ++c)
            if (shownItem(ch(q, c)) == answer) showing.push_back(c);
        ASSERT_EQ(showing.size(), 1u) << "question " << q << ": " << showing.size() << " choices show the answer "
                                      << content::describe(answer);
        h.click(ch(q, showing.front()));
    }
    h.click(at(exercises::kCheckButton));
    EXPECT_NE(popup(true), nullptr) << "the content's right choices did not give Good";
    EXPECT_EQ(popup(false), nullptr);
}

class ChoiceWordButtons : public ChoiceContent {};

// Pressing each button plays the recording of the text drawn on it (on a numbered page, the
// content's words for it, under its number); a button placed beyond the wired ones plays nothing.
TEST_P(ChoiceWordButtons, EverySaysTheTextDrawnOnIt) {
    const auto phrases = support::recordingPhrases(h.appDir());
    for (int n = 0; n < row().wordSounds->placed; ++n) {
        stage::Clip& button = word(n);
        const std::size_t from = mark();
        h.press(button);
        h.release(button);
        const Files started = startedSince(from);
        if (n >= row().wordSounds->wired) {
            EXPECT_TRUE(started.empty()) << "word" << n << " is not wired, yet plays";
            continue;
        }
        ASSERT_EQ(started.size(), 1u) << "word" << n << " started " << started.size() << " sounds";
        const auto phrase = phrases.find(started.front());
        ASSERT_NE(phrase, phrases.end()) << started.front() << " is not in the recordings list";
        const std::string shown = support::textsIn(button);
        if (content_->numbered) {
            EXPECT_EQ(shown, std::to_string(n + 1)) << "word" << n;
            EXPECT_EQ(phrase->second, content_->words[static_cast<std::size_t>(n)]) << "word" << n;
        } else {
            EXPECT_EQ(phrase->second, shown) << "word" << n << " plays " << started.front();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllSingleChoicePages, ChoiceContent, testing::ValuesIn(pages(false)), caseName);
INSTANTIATE_TEST_SUITE_P(PagesWithWordButtons, ChoiceWordButtons, testing::ValuesIn(pages(true)), caseName);

}  // namespace
