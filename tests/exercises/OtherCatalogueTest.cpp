// Every multi-select and typing page of the course, from its real module file: one wrong part of
// the answer gives `Wrong` on frame 2 at the page's popup point; put right, `Good` at the same point.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "OtherPage.h"
#include "exercises/PagePlan.h"
#include "exercises/other/MultiSelect.h"
#include "exercises/other/Typing.h"

namespace {

using exercises::PlannedPage;
using othertest::OtherPage;

template <class Row>
std::vector<const PlannedPage*> pagesOfKind() {
    std::vector<const PlannedPage*> out;
    for (const PlannedPage& p : exercises::pagePlan())
        if (std::holds_alternative<const Row*>(p.row)) out.push_back(&p);
    return out;
}

std::string caseName(const testing::TestParamInfo<const PlannedPage*>& info) {
    const PlannedPage& p = *info.param;
    std::string name = "unit" + std::to_string(p.unit) + "_" + std::string(p.section) + "_" + std::string(p.className);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

class OnePageOfAKind : public testing::TestWithParam<const PlannedPage*> {
protected:
    OtherPage p{GetParam()->unit, GetParam()->section, GetParam()->className};

    void expectWrongThenGood(exercises::PopupPos at, const std::function<void()>& putRight) {
        p.click("checkBtn");
        ASSERT_NE(p.wrong(), nullptr);
        EXPECT_EQ(p.wrong()->currentFrame(), 2);
        EXPECT_TRUE(othertest::standsAt(*p.wrong(), at));
        p.close(p.wrong());
        putRight();
        p.click("checkBtn");
        ASSERT_NE(p.good(), nullptr);
        EXPECT_TRUE(othertest::standsAt(*p.good(), at));
        EXPECT_EQ(p.d.page().childIndex(*p.good()), p.d.page().numChildren() - 1);
    }
};

using MultiSelectPages = OnePageOfAKind;
using TypingPages = OnePageOfAKind;

TEST_P(MultiSelectPages, AllButOneRightChipIsWrongAndAllOfThemRight) {
    const auto& row = *std::get<const exercises::MultiSelectPage*>(GetParam()->row);
    int left = -1;
    for (int n = 0; n < row.wired; ++n) {
        if (!exercises::holds(row.rightAns, n)) continue;
        if (left < 0)
            left = n;
        else
            p.h.click(p.at(exercises::chipName(n)));
    }
    ASSERT_GE(left, 0);
    expectWrongThenGood(row.popupPos, [&] { p.h.click(p.at(exercises::chipName(left))); });
}

TEST_P(TypingPages, OneWrongLetterIsWrongAndEveryLetterRight) {
    const auto& row = *std::get<const exercises::TypingPage*>(GetParam()->row);
    const std::size_t last = row.answers.size() - 1;
    for (std::size_t n = 0; n < row.answers.size(); ++n) {
        p.h.click(p.at(exercises::fieldName(static_cast<int>(n))));
        p.h.type(n == last ? std::string(row.answers[n] == "q" ? "z" : "q") : std::string(row.answers[n]));
    }
    expectWrongThenGood(row.popupPos, [&] {
        p.h.click(p.at(exercises::fieldName(static_cast<int>(last))));
        p.h.type(row.answers[last]);
    });
}

INSTANTIATE_TEST_SUITE_P(AllMultiSelectPages, MultiSelectPages,
                         testing::ValuesIn(pagesOfKind<exercises::MultiSelectPage>()), caseName);
INSTANTIATE_TEST_SUITE_P(AllTypingPages, TypingPages, testing::ValuesIn(pagesOfKind<exercises::TypingPage>()),
                         caseName);

TEST(OtherCatalogues, PlanSevenMultiSelectAndSixTypingPages) {
    EXPECT_EQ(pagesOfKind<exercises::MultiSelectPage>().size(), 7u);
    EXPECT_EQ(pagesOfKind<exercises::TypingPage>().size(), 6u);
}

}  // namespace
