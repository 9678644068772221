// The placement engine on real pages of the course, dragged through real hit testing: pick-up and
// drop, the snap chain, a taken target, the check by overlap, the wrong branch, the done state,
// try-again and the placed look.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "CourseDragPage.h"
#include "course/ModuleTree.h"
#include "support/Harness.h"

namespace {

using dragtest::Clip;

// Unit 4's workbook page of twelve items.
class TwelveItems : public testing::Test, protected dragtest::CourseDragPage {
protected:
    void SetUp() override {
        open(4, "workbook", "exe_bcopy3_50");
        ASSERT_EQ(items(), 12U);
    }
    // Every item onto its own target but those given, last first so that no snap chain runs.
    void placeAllBut(std::initializer_list<std::size_t> skip) {
        for (std::size_t n = items(); n-- > 0;)
            if (std::find(skip.begin(), skip.end(), n) == skip.end()) dragOnto(n, n);
    }
};

TEST_F(TwelveItems, CheckIsInertBeforeTheFirstPickUp) {
    EXPECT_FALSE(handOver(checkBtn()));
    click(checkBtn());
    EXPECT_EQ(wrong(), nullptr);
    EXPECT_EQ(good(), nullptr);
    EXPECT_FALSE(handOver(againBtn()));
    // A release with no drag under way drops nothing.
    d.h.releaseAt({500, 400});
    for (std::size_t n = 0; n < items(); ++n) EXPECT_TRUE(atHome(n)) << n;
}

TEST_F(TwelveItems, AClickWithoutAMoveIsAPickUpAndADrop) {
    click(item(3));
    EXPECT_TRUE(atHome(3));
    EXPECT_EQ(engine().DragArr[3].dropObj.get(), nullptr);
    EXPECT_TRUE(handOver(checkBtn()));
    // On its target, a click lands it there again and the target stays taken.
    dragOnto(3, 3);
    ASSERT_TRUE(sitsOn(3, 3));
    click(item(3));
    EXPECT_TRUE(sitsOn(3, 3));
    EXPECT_FALSE(free(3));
}

TEST_F(TwelveItems, APickUpFreesItsTargetUntilTheDrop) {
    dragOnto(2, 2);
    ASSERT_FALSE(free(2));
    d.h.press(item(2));
    EXPECT_TRUE(free(2));
    EXPECT_EQ(engine().DragArr[2].dropObj.get(), &target(2));
    d.h.releaseAt(d.h.stage().pointer());
    EXPECT_TRUE(sitsOn(2, 2));
    EXPECT_FALSE(free(2));
}

TEST_F(TwelveItems, ADropOnNoTargetGoesHomeAndFreesTheOldTarget) {
    dragOnto(5, 5);
    ASSERT_TRUE(sitsOn(5, 5));
    dropNowhere(5);
    EXPECT_TRUE(atHome(5));
    EXPECT_TRUE(free(5));
    EXPECT_EQ(engine().DragArr[5].dropObj.get(), nullptr);
}

// A card is neither raised nor lowered by its drag: held, placed, sent home or judged, every child
// of the page keeps its place in the page's order.
TEST_F(TwelveItems, ADraggedCardKeepsItsPlaceAmongThePagesChildren) {
    const auto order = [this] {
        std::vector<const Clip*> children;
        for (std::size_t n = 0; n < page().numChildren(); ++n) children.push_back(page().childAt(n));
        return children;
    };
    const auto before = order();
    const stage::Point from = d.h.aim(item(0));
    d.h.press(item(0));
    d.h.moveTo({from.x + 30, from.y + 20});
    ASSERT_NE(item(0).x(), engine().DragArr[0].xPos) << "the card does not follow the pointer";
    EXPECT_EQ(order(), before) << "while held";
    d.h.releaseAt({from.x + 30, from.y + 20});
    dragOnto(0, 6);
    ASSERT_TRUE(sitsOn(0, 6));
    EXPECT_EQ(order(), before) << "placed";
    dragOnto(7, 7);
    dropNowhere(7);
    EXPECT_EQ(order(), before) << "sent home";
    click(checkBtn());
    ASSERT_NE(wrong(), nullptr);
    click(*wrong()->child("exitTry"));
    EXPECT_EQ(order(), before) << "after the check";
}

TEST_F(TwelveItems, ATakenTargetRefusesAndTheItemThereStays) {
    dragOnto(0, 0);
    dragOnto(1, 0);
    EXPECT_TRUE(atHome(1));
    EXPECT_EQ(engine().DragArr[1].dropObj.get(), nullptr);
    EXPECT_TRUE(sitsOn(0, 0));
    EXPECT_FALSE(free(0));
    // Moved from its own target onto a taken one, an item goes home and its target is free.
    dragOnto(1, 1);
    dragOnto(1, 0);
    EXPECT_TRUE(atHome(1));
    EXPECT_TRUE(free(1));
}

TEST_F(TwelveItems, TwoDigitNamesPairUp) {
    placeAllBut({});
    EXPECT_TRUE(sitsOn(10, 10));
    EXPECT_TRUE(sitsOn(11, 11));
    // drag1 on drop10 is wrong.
    dropNowhere(10);
    dragOnto(1, 10);
    ASSERT_TRUE(sitsOn(1, 10));
    click(checkBtn());
    ASSERT_NE(wrong(), nullptr);
    EXPECT_TRUE(atHome(1));
    EXPECT_TRUE(atHome(10));
    EXPECT_TRUE(free(1));
    EXPECT_TRUE(free(10));
    click(*wrong()->child("exitTry"));
    dragOnto(10, 10);
    dragOnto(1, 1);
    click(checkBtn());
    EXPECT_NE(good(), nullptr);
}

TEST_F(TwelveItems, SwappedItemsGoHomeAtEachCheck) {
    placeAllBut({0, 1});
    dragOnto(0, 1);
    dragOnto(1, 0);
    click(checkBtn());
    Clip* w = wrong();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->currentFrame(), 2);
    EXPECT_EQ(engine().counter, 2);
    for (std::size_t n : {0U, 1U}) {
        EXPECT_TRUE(atHome(n)) << n;
        EXPECT_TRUE(free(n)) << n;
        EXPECT_EQ(engine().DragArr[n].dropObj.get(), nullptr) << n;
    }
    for (std::size_t n = 2; n < items(); ++n) EXPECT_TRUE(sitsOn(n, n)) << n;
    click(*w->child("exitTry"));
    EXPECT_EQ(wrong(), nullptr);
    EXPECT_TRUE(handOver(checkBtn()));
    click(checkBtn());
    ASSERT_NE(wrong(), nullptr);
    EXPECT_EQ(wrong()->currentFrame(), 3);
    EXPECT_FALSE(againBtn().hasListener(stage::EventType::Click, "playAgain"));
}

// The same page with its last target moved to stand 4 points from the one before it, and every
// card 8 points wider than its slot on both sides: a card on one of the two also overlaps the
// other, so the snap chain and "on a neighbour but still on its own target" happen there. The
// course's own pages never stand so close.
class CloseTargetsApp {
protected:
    CloseTargetsApp() {
        const std::string module = course::unitSectionPath(4, "workbook") + ".json";
        std::ifstream in(support::courseAppDir() / module);
        nlohmann::json m = nlohmann::json::parse(in);
        nlohmann::json& symbols = m["symbols"];
        for (int n = 0; n < 12; ++n)
            for (nlohmann::json& child : symbols["exe_bcopy3_50_drag" + std::to_string(n)]["children"])
                if (child.contains("shape"))
                    for (nlohmann::json& shape : child["shape"]) {
                        shape["roundRect"][0] = shape["roundRect"][0].get<double>() - 8;
                        shape["roundRect"][2] = shape["roundRect"][2].get<double>() + 16;
                    }
        nlohmann::json& children = symbols["Page_exe_bcopy3_50"]["children"];
        double slotRight = 0;
        for (nlohmann::json& child : children)
            if (child.value("name", "") == "drop10") slotRight = child["x"].get<double>() + kSlotWidth;
        for (nlohmann::json& child : children)
            if (child.value("name", "") == "drop11") child["x"] = slotRight + 4;
        app.write(module, m.dump());
    }
    static constexpr double kSlotWidth = 140;
    support::TempAppDir app;
};

class CloseTargets : public testing::Test, protected CloseTargetsApp, protected dragtest::CourseDragPage {
protected:
    CloseTargets() : dragtest::CourseDragPage(app.path()) {}
    void SetUp() override {
        open(4, "workbook", "exe_bcopy3_50");
        ASSERT_EQ(items(), 12U);
        ASSERT_FALSE(target(10).overlaps(target(11)));
        ASSERT_EQ(target(11).x() - target(10).x(), kSlotWidth + 4);
    }
    // Every item onto its own target but those given, last first so that no snap chain runs.
    void placeAllBut(std::initializer_list<std::size_t> skip) {
        for (std::size_t n = items(); n-- > 0;)
            if (std::find(skip.begin(), skip.end(), n) == skip.end()) dragOnto(n, n);
    }
};

TEST_F(CloseTargets, TheSnapChainEndsOnTheLastFreeTargetItReaches) {
    dragOnto(10, 10);
    EXPECT_TRUE(sitsOn(10, 11));
    EXPECT_TRUE(free(10));
    EXPECT_FALSE(free(11));
    // The target it passed over takes another item, which stays: its neighbour is taken.
    dragOnto(11, 10);
    EXPECT_TRUE(sitsOn(11, 10));
    EXPECT_FALSE(free(10));
    EXPECT_TRUE(sitsOn(10, 11));
}

TEST_F(CloseTargets, AnItemOnANeighbourThatStillReachesItsOwnTargetIsRight) {
    placeAllBut({10, 11});
    dragOnto(10, 11);
    dragOnto(11, 10);
    ASSERT_TRUE(sitsOn(10, 11));
    ASSERT_TRUE(sitsOn(11, 10));
    click(checkBtn());
    ASSERT_NE(good(), nullptr);
    EXPECT_TRUE(sitsOn(10, 11));
    EXPECT_TRUE(sitsOn(11, 10));
}

TEST_F(TwelveItems, RightItemsStayMovableAfterAWrongCheck) {
    placeAllBut({7});
    click(checkBtn());
    ASSERT_NE(wrong(), nullptr);
    EXPECT_TRUE(atHome(7));
    click(*wrong()->child("exitTry"));
    EXPECT_TRUE(handOver(item(4)));
    dropNowhere(4);
    EXPECT_TRUE(atHome(4));
    EXPECT_TRUE(free(4));
}

TEST_F(TwelveItems, AfterGoodNothingMovesAndTheCheckIsInert) {
    placeAllBut({});
    click(checkBtn());
    Clip* g = good();
    ASSERT_NE(g, nullptr);
    // Unlocked page: the check keeps its mouse input but has no listener and no hand.
    EXPECT_TRUE(checkBtn().mouseEnabled());
    click(*g->child("exitTry"));
    EXPECT_EQ(good(), nullptr);
    EXPECT_FALSE(handOver(checkBtn()));
    click(checkBtn());
    EXPECT_EQ(good(), nullptr);
    EXPECT_EQ(wrong(), nullptr);
    for (std::size_t n = 0; n < items(); ++n) {
        EXPECT_FALSE(handOver(item(n))) << n;
        d.h.pressAt(middle(item(n)));
        EXPECT_EQ(d.h.stage().dragged(), nullptr) << n;
        d.h.moveTo({512, 118});
        d.h.releaseAt({512, 118});
        EXPECT_TRUE(sitsOn(n, n)) << n;
    }
    EXPECT_TRUE(handOver(againBtn()));
}

// Unit 3's review page of three sentence endings, whose check locks at a full right answer.
class LockedCheck : public testing::Test, protected dragtest::CourseDragPage {
protected:
    void SetUp() override {
        open(3, "review", "exe_c_22");
        ASSERT_TRUE(engine().row().lockCheckBtn);
    }
    void solve() {
        for (std::size_t n = 0; n < items(); ++n) dragOnto(n, n);
        click(checkBtn());
    }
};

TEST_F(LockedCheck, TryAgainResetsEverythingAndTheNextPickUpArmsTheCheck) {
    dragOnto(0, 1);
    click(checkBtn());
    ASSERT_NE(wrong(), nullptr);
    click(*wrong()->child("exitTry"));
    solve();
    ASSERT_NE(good(), nullptr);
    EXPECT_FALSE(checkBtn().mouseEnabled());
    click(*good()->child("exitTry"));
    click(againBtn());
    EXPECT_EQ(good(), nullptr);
    EXPECT_EQ(wrong(), nullptr);
    EXPECT_EQ(engine().counter, 1);
    for (std::size_t n = 0; n < items(); ++n) {
        EXPECT_TRUE(atHome(n)) << n;
        EXPECT_TRUE(free(n)) << n;
        EXPECT_EQ(engine().DragArr[n].dropObj.get(), nullptr) << n;
        EXPECT_TRUE(handOver(item(n))) << n;
    }
    EXPECT_FALSE(handOver(againBtn()));
    clickAt(againBtn());
    clickAt(checkBtn());
    EXPECT_EQ(wrong(), nullptr);
    // The first pick-up after try-again makes the check work, also with its mouse input locked.
    dragOnto(1, 0);
    EXPECT_TRUE(checkBtn().mouseEnabled());
    click(checkBtn());
    ASSERT_NE(wrong(), nullptr);
    EXPECT_EQ(wrong()->currentFrame(), 2);
    click(*wrong()->child("exitTry"));
    solve();
    EXPECT_NE(good(), nullptr);
}

// Unit 4's activities page, whose items show a placed look while they sit on a target.
TEST(PlacedLook, FrameTwoOnlyWhileOnATarget) {
    dragtest::CourseDragPage p;
    p.open(4, "activities", "exe_a2_20");
    ASSERT_TRUE(p.engine().dragSettings().placedLook);
    for (std::size_t n = 0; n < p.items(); ++n) {
        EXPECT_EQ(p.item(n).totalFrames(), 2);
        EXPECT_EQ(p.item(n).currentFrame(), 1) << n;
    }
    p.dragOnto(0, 0);
    EXPECT_EQ(p.item(0).currentFrame(), 2);
    p.d.h.press(p.item(0));
    EXPECT_EQ(p.item(0).currentFrame(), 1);
    p.d.h.releaseAt(p.d.h.stage().pointer());
    EXPECT_EQ(p.item(0).currentFrame(), 2);
    p.d.h.tick(3);
    EXPECT_EQ(p.item(0).currentFrame(), 2);
    // Sent home by the check.
    p.dragOnto(1, 2);
    EXPECT_EQ(p.item(1).currentFrame(), 2);
    p.click(p.checkBtn());
    ASSERT_NE(p.wrong(), nullptr);
    EXPECT_TRUE(p.atHome(1));
    EXPECT_EQ(p.item(1).currentFrame(), 1);
    p.click(*p.wrong()->child("exitTry"));
    for (std::size_t n = 1; n < p.items(); ++n) p.dragOnto(n, n);
    p.click(p.checkBtn());
    ASSERT_NE(p.good(), nullptr);
    for (std::size_t n = 0; n < p.items(); ++n) EXPECT_EQ(p.item(n).currentFrame(), 2) << n;
    p.click(*p.good()->child("exitTry"));
    p.click(p.againBtn());
    for (std::size_t n = 0; n < p.items(); ++n) EXPECT_EQ(p.item(n).currentFrame(), 1) << n;
}

}  // namespace
