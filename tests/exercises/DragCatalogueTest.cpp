// Every drag-and-drop page of the course, from its real module file and dragged through real hit
// testing: every item on its own target gives `Good` at the page's `Good` point, one item moved
// home gives `Wrong` at its `Wrong` point with that item home and the rest in place, the check
// button locks as the row says and the handlers carry the row's names. And the rows against the
// course plan.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "CourseDragPage.h"
#include "exercises/drag/CategorySort.h"
#include "exercises/drag/DragCatalogue.h"
#include "support/ExercisePageDriver.h"

namespace {

using dragtest::Clip;
using exercises::DragPage;

std::string caseName(const testing::TestParamInfo<const DragPage*>& info) {
    const DragPage& r = *info.param;
    return support::pageTestName(r.unit, r.section, r.className);
}

std::vector<const DragPage*> allRows() {
    std::vector<const DragPage*> out;
    for (const DragPage& row : exercises::dragPages()) out.push_back(&row);
    return out;
}

class DragPageOnItsModule : public testing::TestWithParam<const DragPage*>, protected dragtest::CourseDragPage {
protected:
    void SetUp() override {
        open(row().unit, row().section, row().className);
        ASSERT_EQ(&engine().row(), &row());
        ASSERT_EQ(items(), static_cast<std::size_t>(row().items));
    }
    const DragPage& row() const { return *GetParam(); }

    // Item n's own place: target n, or on the category-sort page the next free slot of its
    // category.
    Clip& ownPlace(std::size_t n) {
        if (!row().categorySort) return target(n);
        int before = 0;
        for (std::size_t k = 0; k < n; ++k)
            before += exercises::kDragQuestion[k] == exercises::kDragQuestion[n] ? 1 : 0;
        return d.at(exercises::slotName(exercises::kDragQuestion[n], before));
    }
    // Every item on its own place, the last first.
    void placeAll() {
        for (std::size_t n = items(); n-- > 0;) dragOnto(n, ownPlace(n));
        for (std::size_t n = 0; n < items(); ++n) {
            EXPECT_EQ(item(n).x(), ownPlace(n).x()) << n;
            EXPECT_EQ(item(n).y(), ownPlace(n).y()) << n;
        }
    }
    const char* checkName() const {
        return row().handlers == exercises::DragHandlers::CheckAnswer ? "checkAnswer" : "checkWords";
    }
    const char* closeWrongName() const {
        return row().handlers == exercises::DragHandlers::CheckAnswer ? "removeFeedback" : "removefeedBack";
    }
};

void expectAt(const Clip& c, exercises::PopupPos at) {
    EXPECT_DOUBLE_EQ(c.x(), at.x);
    EXPECT_DOUBLE_EQ(c.y(), at.y);
}

TEST_P(DragPageOnItsModule, AllRightThenOneItemHome) {
    EXPECT_FALSE(handOver(checkBtn()));
    placeAll();
    EXPECT_TRUE(checkBtn().hasListener(stage::EventType::Click, checkName()));
    click(checkBtn());
    Clip* g = good();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(wrong(), nullptr);
    expectAt(*g, row().goodPos);
    EXPECT_EQ(checkBtn().mouseEnabled(), !row().lockCheckBtn);
    EXPECT_FALSE(checkBtn().hasListener(stage::EventType::Click, checkName()));
    click(*g->child("exitTry"));
    EXPECT_FALSE(handOver(checkBtn()));
    click(againBtn());
    for (std::size_t n = 0; n < items(); ++n) EXPECT_TRUE(atHome(n)) << n;

    // A different item goes home from page to page.
    const std::size_t home = static_cast<std::size_t>(row().unit + row().items) % items();
    placeAll();
    dropNowhere(home);
    click(checkBtn());
    Clip* w = wrong();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(good(), nullptr);
    expectAt(*w, row().wrongPos);
    EXPECT_EQ(w->currentFrame(), 2);
    EXPECT_TRUE(w->child("exitTry")->hasListener(stage::EventType::Click, closeWrongName()));
    for (std::size_t n = 0; n < items(); ++n) {
        if (n == home) {
            EXPECT_TRUE(atHome(n));
            continue;
        }
        EXPECT_EQ(item(n).x(), ownPlace(n).x()) << n;
        EXPECT_EQ(item(n).y(), ownPlace(n).y()) << n;
    }
    EXPECT_TRUE(checkBtn().hasListener(stage::EventType::Click, checkName()));
}

// A card waiting right by its own target gives the answer away: no card starts in the column of
// its target (words onto pictures) or in its row (sentence endings).
TEST_P(DragPageOnItsModule, NoCardWaitsInLineWithItsTarget) {
    if (row().categorySort) GTEST_SKIP() << "the sorting page's slots belong to no one card";
    for (std::size_t n = 0; n < items(); ++n) {
        const stage::Point card = middle(item(n));
        const auto box = target(n).bounds(d.h.stage());
        ASSERT_TRUE(box);
        EXPECT_FALSE(card.x >= box->x && card.x <= box->x + box->width) << "card " << n << " under its target";
        EXPECT_FALSE(card.y >= box->y && card.y <= box->y + box->height) << "card " << n << " level with its target";
    }
}

// Targets stand apart, and a card let go centred on its own target stays there, reaching no other
// target: nothing on a course page runs a card on along the snap chain.
TEST_P(DragPageOnItsModule, ACardOnItsOwnTargetReachesNoOther) {
    if (row().categorySort) GTEST_SKIP() << "the sorting page's slots belong to no one card";
    expectEachOnItsOwnTargetReachesNoOther();
}

// Every card let go centred on another card's target sits there and is judged wrong: the check
// sends it home.
TEST_P(DragPageOnItsModule, ACardOnAnotherCardsTargetIsWrong) {
    if (row().categorySort) GTEST_SKIP() << "the sorting page's cards share their slots";
    for (std::size_t n = 0; n < items(); ++n)
        for (std::size_t t = 0; t < items(); ++t) {
            if (t == n) continue;
            dragOnto(n, t);
            ASSERT_TRUE(sitsOn(n, t)) << "card " << n << " on target " << t;
            click(checkBtn());
            ASSERT_NE(wrong(), nullptr) << "card " << n << " on target " << t;
            EXPECT_TRUE(atHome(n)) << "card " << n << " on target " << t << " was taken as right";
            click(*wrong()->child("exitTry"));
        }
}

INSTANTIATE_TEST_SUITE_P(AllDragPages, DragPageOnItsModule, testing::ValuesIn(allRows()), caseName);

template <class Key, class F>
std::map<Key, int> countBy(F key) {
    std::map<Key, int> out;
    for (const DragPage& p : exercises::dragPages()) ++out[key(p)];
    return out;
}

TEST(DragCatalogue, CountsMatchThePlan) {
    ASSERT_EQ(exercises::dragPages().size(), 35U);
    EXPECT_EQ(countBy<int>([](const DragPage& p) { return p.unit; }),
              (std::map<int, int>{{1, 4}, {2, 4}, {3, 2}, {4, 6}, {5, 5}, {6, 3}, {7, 5}, {9, 3}, {10, 3}}));
    EXPECT_EQ(countBy<bool>([](const DragPage& p) { return p.lockCheckBtn; }),
              (std::map<bool, int>{{false, 27}, {true, 8}}));
    EXPECT_EQ(countBy<int>([](const DragPage& p) { return p.items; }),
              (std::map<int, int>{{2, 2}, {3, 5}, {4, 13}, {5, 3}, {6, 6}, {8, 2}, {10, 2}, {12, 2}}));
    int items = 0;
    std::set<std::pair<int, std::string_view>> keys;
    for (const DragPage& p : exercises::dragPages()) {
        items += p.items;
        EXPECT_TRUE(keys.emplace(p.unit, p.className).second) << p.className << " twice in unit " << p.unit;
        EXPECT_EQ(exercises::dragPagesOf(p.unit, p.section).empty(), false);
        const bool oneDiffers = p.placedLook || p.categorySort || p.handlers != exercises::DragHandlers::CheckWords ||
                                p.goodPos.x != p.wrongPos.x || p.goodPos.y != p.wrongPos.y;
        const bool special =
            (p.unit == 1 && p.className == "exe_phonics_a_37") || (p.unit == 4 && p.className == "exe_a2_20") ||
            (p.unit == 5 && p.className == "exe_d_35") || (p.unit == 10 && p.className == "exe_dcopy4_16");
        EXPECT_EQ(oneDiffers, special) << "unit " << p.unit << " " << p.className;
    }
    EXPECT_EQ(items, 182);
    const DragPage& phonics = exercises::dragPagesOf(1, "workbook").back();
    EXPECT_EQ(phonics.className, "exe_phonics_a_37");
    EXPECT_NEAR(phonics.wrongPos.x - phonics.goodPos.x, 0.6, 1e-9);
    EXPECT_NEAR(phonics.goodPos.y - phonics.wrongPos.y, -0.05, 1e-9);
}

}  // namespace
