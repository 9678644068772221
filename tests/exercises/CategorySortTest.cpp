// The category-sort page of unit 10's review module, dragged through real hit testing: any of the
// first seven slots of an item's own category is right, the last three and the other category are
// not, each check rebuilds the slots' free flags, and its popups only hide until try-again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CourseDragPage.h"
#include "exercises/drag/CategorySort.h"
#include "stage/ClipRef.h"

namespace {

using dragtest::Clip;
using exercises::slotName;

class CategorySortPage : public testing::Test, protected dragtest::CourseDragPage {
protected:
    void SetUp() override {
        open(10, "review", "exe_dcopy4_16");
        ASSERT_EQ(engine().DropArr.size(), 20U);
        ASSERT_NE(page().script<exercises::CategorySort>(), nullptr);
    }
    exercises::CategorySort& sort() { return *page().script<exercises::CategorySort>(); }
    Clip& slot(int category, int s) { return d.at(slotName(category, s)); }
    int categoryOf(std::size_t n) { return exercises::kDragQuestion[n]; }
    bool slotFree(int category, int s) { return engine().DropArr[static_cast<std::size_t>(10 * category + s)].Balnk; }
    // Item n onto slot s of category c.
    void put(std::size_t n, int c, int s) {
        dragOnto(n, slot(c, s));
        ASSERT_EQ(item(n).x(), slot(c, s).x()) << n;
    }
    // Category 0's four items and category 1's six, each on the given slots in item order.
    void putAll(std::vector<int> slots0, std::vector<int> slots1) {
        std::size_t a = 0, b = 0;
        for (std::size_t n = 0; n < 10; ++n) put(n, categoryOf(n), categoryOf(n) == 0 ? slots0[a++] : slots1[b++]);
    }
    std::vector<int> takenSlots() {
        std::vector<int> out;
        for (int c = 0; c < 2; ++c)
            for (int s = 0; s < 10; ++s)
                if (!slotFree(c, s)) out.push_back(10 * c + s);
        return out;
    }
};

TEST_F(CategorySortPage, AnyOfTheFirstSevenSlotsOfItsCategoryInAnyOrder) {
    putAll({6, 3, 0, 5}, {6, 0, 4, 2, 1, 3});
    click(checkBtn());
    ASSERT_NE(good(), nullptr);
    EXPECT_FALSE(checkBtn().mouseEnabled());
    EXPECT_EQ(sort().blankArray.size(), 10U);
}

TEST_F(CategorySortPage, APlacedCardFitsItsSlotInItsMiddle) {
    for (std::size_t n = 0; n < 10; ++n) {
        put(n, categoryOf(n), static_cast<int>(n));
        expectFitsAndCentred(item(n), slot(categoryOf(n), static_cast<int>(n)), true);
    }
}

TEST_F(CategorySortPage, TheLastThreeSlotsAndTheOtherCategoryAreWrong) {
    // Item 0 (category 0) on its slot 7, item 2 (category 1) on category 0's slot 5, item 1 at home.
    put(0, 0, 7);
    put(2, 0, 5);
    put(4, 0, 1);
    put(9, 0, 2);
    put(3, 1, 0);
    put(5, 1, 1);
    put(6, 1, 9);
    put(7, 1, 3);
    put(8, 1, 4);
    click(checkBtn());
    ASSERT_NE(wrong(), nullptr);
    for (std::size_t n : {0U, 1U, 2U, 6U}) {
        EXPECT_TRUE(atHome(n)) << n;
        EXPECT_EQ(engine().DragArr[n].dropObj.get(), nullptr) << n;
    }
    // Exactly the slots recorded for right items are taken; the record goes in item order.
    EXPECT_EQ(takenSlots(), (std::vector<int>{1, 2, 10, 11, 13, 14}));
    EXPECT_EQ(sort().blankArray, (std::vector<std::string>{"ch10", "ch01", "ch11", "ch13", "ch14", "ch02"}));
}

TEST_F(CategorySortPage, EachCheckRebuildsTheFreeFlags) {
    // Nothing right: every slot free, the slot item 0 sat on included.
    put(0, 1, 2);
    click(checkBtn());
    ASSERT_NE(wrong(), nullptr);
    EXPECT_TRUE(takenSlots().empty());
    EXPECT_TRUE(sort().blankArray.empty());
    click(*wrong()->child("exitTry"));
    // A right item moved to another slot of its category: the slot it left is free, and stays so.
    put(0, 0, 4);
    click(checkBtn());
    EXPECT_EQ(takenSlots(), (std::vector<int>{4}));
    click(*wrong()->child("exitTry"));
    put(0, 0, 6);
    EXPECT_TRUE(slotFree(0, 4));
    click(checkBtn());
    EXPECT_EQ(takenSlots(), (std::vector<int>{6}));
    // The slot it left takes another item.
    click(*wrong()->child("exitTry"));
    put(1, 0, 4);
    EXPECT_FALSE(slotFree(0, 4));
}

TEST_F(CategorySortPage, PopupsHideUntilTryAgainTakesThemOff) {
    click(item(0));
    click(checkBtn());
    Clip* first = wrong();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->currentFrame(), 2);
    click(*first->child("exitTry"));
    EXPECT_EQ(engine().feedBack.get(), first);
    EXPECT_FALSE(first->visible());
    EXPECT_EQ(first->parent(), &page());
    click(checkBtn());
    Clip* second = wrong();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->visible());
    EXPECT_EQ(second->currentFrame(), 3);
    click(*second->child("exitTry"));

    putAll({0, 1, 2, 3}, {0, 1, 2, 3, 4, 5});
    click(checkBtn());
    Clip* g = good();
    ASSERT_NE(g, nullptr);
    click(*g->child("exitTry"));
    EXPECT_FALSE(g->visible());
    EXPECT_EQ(engine().fullAnswer.get(), g);
    // The close button of a hidden popup stays wired.
    EXPECT_TRUE(g->child("exitTry")->hasListener(stage::EventType::Click, "removegood"));

    const stage::ClipRef goodShown = g, wrongShown = second;
    click(againBtn());
    EXPECT_EQ(engine().fullAnswer, nullptr);
    EXPECT_EQ(engine().feedBack, nullptr);
    // Off the page and gone.
    EXPECT_FALSE(goodShown);
    EXPECT_FALSE(wrongShown);
    EXPECT_EQ(engine().counter, 1);
    EXPECT_TRUE(sort().blankArray.empty());
    // Every slot is free again, the second category's too, and every item home and pressable.
    EXPECT_TRUE(takenSlots().empty());
    for (std::size_t n = 0; n < 10; ++n) {
        EXPECT_TRUE(atHome(n)) << n;
        EXPECT_TRUE(handOver(item(n))) << n;
    }
    put(5, 1, 9);
    EXPECT_FALSE(slotFree(1, 9));
}

}  // namespace
