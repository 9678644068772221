// The line-matching page on real pages of the course, dragged through real hit testing with the
// clock ticked by hand: the connector following a drag and standing after a drop, the redraw's
// life from a pick-up to a wrong check, the layers' block at `lineDepth`, targets with and without
// occupancy, and word sounds that play beside the exercise.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "LineFixture.h"
#include "exercises/PagePlan.h"
#include "exercises/drag/LineCatalogue.h"

namespace {

using linetest::Clip;
using linetest::Point;
using linetest::Segment;

// Unit 4's review page: five items onto targets that take one item each.
class FiveItems : public testing::Test, protected linetest::LinePage {
protected:
    void SetUp() override {
        open(4, "review", "exe_d_28");
        ASSERT_EQ(items(), 5U);
    }
};

TEST_F(FiveItems, ConnectorFollowsTheDragFrameByFrame) {
    Clip& it = item(0);
    const Point from = d.h.aim(it);
    d.h.moveTo(from);
    d.h.pressAt(from);
    EXPECT_FALSE(connector(0)) << "drawn before the first frame of the drag";
    for (int step = 1; step <= 4; ++step) {
        d.h.moveTo({from.x + 40.0 * step, from.y + 25.0 * step});
        tick();
        EXPECT_EQ(connector(0), (Segment{home(0), at(it)})) << "step " << step;
    }
    // Between frames the connector stands as last drawn.
    const std::optional<Segment> drawn = connector(0);
    d.h.moveTo({from.x + 200, from.y + 140});
    EXPECT_EQ(connector(0), drawn);
    tick();
    EXPECT_EQ(connector(0), (Segment{home(0), at(it)}));
    d.h.releaseAt({from.x + 200, from.y + 140});
}

TEST_F(FiveItems, ConnectorStandsToItsTargetWhileOthersArePlaced) {
    dragOnto(0, 0);
    tick();
    EXPECT_TRUE(sitsOn(0, 0));
    EXPECT_EQ(connector(0), toTarget(0, 0));
    dragOnto(1, 1);
    dragOnto(2, 2);
    tick(3);
    EXPECT_EQ(connector(0), toTarget(0, 0));
    EXPECT_EQ(connector(1), toTarget(1, 1));
    EXPECT_EQ(connector(2), toTarget(2, 2));
    EXPECT_FALSE(connector(3));
}

TEST_F(FiveItems, ConnectorMovesItsEndToAnotherTargetAndVanishesAtHome) {
    dragOnto(0, 0);
    tick();
    dragOnto(0, 3);
    tick();
    EXPECT_TRUE(sitsOn(0, 3));
    EXPECT_TRUE(free(0));
    EXPECT_EQ(connector(0), toTarget(0, 3));
    dropNowhere(0);
    tick();
    EXPECT_TRUE(atHome(0));
    EXPECT_FALSE(connector(0)) << "an item back home shows its connector";
}

TEST_F(FiveItems, PressAndReleaseAtHomeShowsNoConnector) {
    d.h.click(item(2));
    tick(2);
    EXPECT_TRUE(atHome(2));
    EXPECT_FALSE(connector(2));
    EXPECT_TRUE(lines().redrawing());
}

// Only the item picked up last is redrawn, one layer a frame at most; a connector that stands
// unchanged gives the renderer nothing to redraw.
TEST_F(FiveItems, OnlyTheLastPickedConnectorIsRedrawn) {
    dragOnto(0, 0);
    dragOnto(1, 1);
    tick();
    const auto revisions = [&] {
        std::vector<std::uint64_t> out;
        for (std::size_t n = 0; n < items(); ++n) out.push_back(layer(n).graphics().revision());
        return out;
    };
    Clip& it = item(2);
    const Point from = d.h.aim(it);
    d.h.moveTo(from);
    d.h.pressAt(from);
    for (int step = 1; step <= 6; ++step) {
        const std::vector<std::uint64_t> before = revisions();
        d.h.moveTo({from.x + 30.0 * step, from.y});
        tick();
        const std::vector<std::uint64_t> after = revisions();
        for (std::size_t n = 0; n < items(); ++n)
            if (n != 2) {
                EXPECT_EQ(after[n], before[n]) << "item " << n << "'s layer redrawn at step " << step;
            }
        EXPECT_NE(after[2], before[2]) << "the dragged item's connector not redrawn at step " << step;
    }
    d.h.releaseAt({from.x + 180, from.y});
    dragOnto(2, 2);
    tick();
    const std::uint64_t still = d.h.stage().revision();
    tick(30);
    EXPECT_EQ(d.h.stage().revision(), still) << "a still page is redrawn every frame";
    EXPECT_EQ(connector(2), toTarget(2, 2));
}

TEST_F(FiveItems, WrongCheckClearsTheWrongConnectorsAndStopsTheRedraw) {
    dragOnto(0, 0);
    dragOnto(1, 2);
    dragOnto(3, 3);
    tick();
    check();
    ASSERT_NE(wrong(), nullptr);
    EXPECT_EQ(wrong()->currentFrame(), 2);
    EXPECT_TRUE(atHome(1));
    EXPECT_FALSE(connector(1));
    EXPECT_EQ(connector(0), toTarget(0, 0));
    EXPECT_EQ(connector(3), toTarget(3, 3));
    EXPECT_FALSE(lines().redrawing());
    d.h.click(*wrong()->child("exitTry"));
    ASSERT_EQ(wrong(), nullptr);
    // The next pick-up follows on its own layer; the others stand.
    Clip& it = item(4);
    const Point from = d.h.aim(it);
    d.h.moveTo(from);
    d.h.pressAt(from);
    d.h.moveTo({from.x + 60, from.y});
    tick();
    EXPECT_TRUE(lines().redrawing());
    EXPECT_EQ(lines().lineSprite.get(), &layer(4));
    EXPECT_EQ(connector(4), (Segment{home(4), at(it)}));
    EXPECT_EQ(connector(0), toTarget(0, 0));
    d.h.releaseAt({from.x + 60, from.y});
}

TEST_F(FiveItems, AfterGoodEveryConnectorStaysAndNothingMoves) {
    for (std::size_t n = 0; n < items(); ++n) dragOnto(n, n);
    tick();
    check();
    ASSERT_NE(good(), nullptr);
    EXPECT_TRUE(lines().redrawing());
    for (std::size_t n = 0; n < items(); ++n) EXPECT_EQ(connector(n), toTarget(n, n)) << n;
    // No item takes the mouse: a press where one stands moves nothing.
    const Point p = middle(item(1));
    d.h.moveTo(p);
    d.h.pressAt(p);
    d.h.moveTo({p.x - 200, p.y});
    tick(3);
    d.h.releaseAt({p.x - 200, p.y});
    EXPECT_EQ(d.h.stage().dragged(), nullptr);
    for (std::size_t n = 0; n < items(); ++n) {
        EXPECT_TRUE(sitsOn(n, n)) << n;
        EXPECT_EQ(connector(n), toTarget(n, n)) << n;
    }
    EXPECT_FALSE(handOver(checkBtn()));
}

// Unit 6's review page of ten items, whose layers go in at child index 14.
class TenItems : public testing::Test, protected linetest::LinePage {
protected:
    void SetUp() override {
        open(6, "review", "exe_dcopy_17");
        ASSERT_EQ(items(), 10U);
        ASSERT_EQ(row().lineDepth, 14U);
    }
    void expectBlockAtDepth() {
        for (std::size_t n = 0; n < items(); ++n)
            EXPECT_EQ(page().childIndex(layer(n)), 14 + (items() - 1 - n)) << "item " << n << "'s layer";
    }
};

TEST_F(TenItems, TryAgainLeavesNoConnectorHoweverOften) {
    expectBlockAtDepth();
    const std::size_t children = page().numChildren();
    for (int round = 1; round <= 3; ++round) {
        for (std::size_t n = 0; n < items(); ++n) dragOnto(n, n);
        tick();
        check();
        ASSERT_NE(good(), nullptr) << "round " << round;
        // `Good` closed, try-again resets.
        d.h.click(*good()->child("exitTry"));
        d.h.click(againBtn());
        tick(2);
        EXPECT_EQ(good(), nullptr);
        for (std::size_t n = 0; n < items(); ++n) {
            EXPECT_TRUE(atHome(n)) << n;
            EXPECT_FALSE(connector(n)) << "round " << round << ": item " << n << " shows a connector";
        }
        expectBlockAtDepth();
        EXPECT_EQ(page().numChildren(), children) << "round " << round << ": layers pile up";
    }
    // The check reacts again from the next pick-up, with the new layer drawn on.
    dragOnto(9, 9);
    tick();
    EXPECT_EQ(connector(9), toTarget(9, 9));
    check();
    ASSERT_NE(wrong(), nullptr);
    EXPECT_EQ(wrong()->currentFrame(), 2);
}

// A connector takes no press: a learner pressing an item, or pressing where a line runs over
// empty space, reaches what lies beneath it.
TEST_F(TenItems, ConnectorsNeverTakeAPress) {
    for (std::size_t n = 0; n < items(); ++n)
        if (n != 4) dragOnto(n, n);
    tick();
    for (std::size_t n = 0; n < items(); ++n) {
        if (n == 4) continue;
        const std::optional<Segment> s = connector(n);
        ASSERT_TRUE(s) << n;
        for (double f : {0.3, 0.5, 0.7}) {
            const Point p{s->from.x + (s->to.x - s->from.x) * f, s->from.y + (s->to.y - s->from.y) * f};
            const Clip* hit = d.h.stage().hitTarget(p);
            for (std::size_t k = 0; k < items(); ++k)
                EXPECT_NE(hit, &layer(k)) << "item " << k << "'s connector takes a press";
        }
    }
    for (std::size_t n = 0; n < items(); ++n) {
        const Point p = middle(item(n));
        d.h.moveTo(p);
        d.h.pressAt(p);
        EXPECT_EQ(d.h.stage().dragged(), &item(n)) << "a press on item " << n << " did not pick it up";
        d.h.releaseAt(p);
        tick();
    }
}

// Unit 4's workbook page of eight items on targets without occupancy.
class SharedTargets : public testing::Test, protected linetest::LinePage {
protected:
    void SetUp() override {
        open(4, "workbook", "exe_b_19");
        ASSERT_EQ(items(), 8U);
        ASSERT_FALSE(row().occupancy);
    }
};

TEST_F(SharedTargets, TwoItemsSitOnOneTargetEachWithItsConnector) {
    dragOnto(0, 1);
    dragOnto(1, 1);
    tick();
    EXPECT_TRUE(sitsOn(0, 1));
    EXPECT_TRUE(sitsOn(1, 1));
    EXPECT_EQ(connector(0), toTarget(0, 1));
    EXPECT_EQ(connector(1), toTarget(1, 1));
    check();
    ASSERT_NE(wrong(), nullptr);
    EXPECT_TRUE(atHome(0));
    EXPECT_FALSE(connector(0));
    EXPECT_TRUE(sitsOn(1, 1));
    EXPECT_EQ(connector(1), toTarget(1, 1));
}

TEST_F(FiveItems, ATakenTargetRefusesAndTheItemShowsNoConnector) {
    dragOnto(0, 0);
    dragOnto(1, 0);
    tick();
    EXPECT_TRUE(atHome(1));
    EXPECT_FALSE(connector(1));
    EXPECT_TRUE(sitsOn(0, 0));
    EXPECT_EQ(connector(0), toTarget(0, 0));
    EXPECT_FALSE(free(0));
}

// --- word sounds beside the exercise ---

struct WordPage {
    int unit;
    std::string_view section, className;
    std::string_view folder;  // as the page writes its paths
    int firstFile, buttons;
};

void PrintTo(const WordPage& p, std::ostream* os) {
    *os << "unit " << p.unit << " " << p.section << " " << p.className;
}

constexpr WordPage kWordPages[] = {
    {1, "workbook", "exe_phonics_b_50", "workbook", 0, 5},
    {4, "workbook", "exe_phonics_ccopy2_62", "workBook", 5, 7},
    {7, "activities", "exe_a2_19", "activities", 0, 7},
    {7, "workbook", "exe_phonics_ccopy2_37", "workBook", 6, 9},
    {10, "workbook", "exe_phonics_ccopy2_62", "workBook", 0, 4},
};

class WordSounds : public testing::TestWithParam<WordPage>, protected linetest::LinePage {
protected:
    void SetUp() override { open(GetParam().unit, GetParam().section, GetParam().className); }
    std::string file(int n) {
        return "contents/mainScenes/units/unit" + std::to_string(GetParam().unit) + "/sounds/" +
               std::string(GetParam().folder) + "/word" + std::to_string(GetParam().firstFile + n) + ".mp3";
    }
    Clip& word(int n) { return d.at("word" + std::to_string(n)); }
};

TEST_P(WordSounds, EachButtonPlaysItsFileAsThePageWritesIt) {
    EXPECT_EQ(d.tryAt("word" + std::to_string(GetParam().buttons)), nullptr) << "a button without an entry";
    for (int n = 0; n < GetParam().buttons; ++n) {
        const std::size_t from = d.h.audio().voices().size();
        d.h.press(word(n));
        EXPECT_EQ(word(n).scaleX(), 1.05);
        d.h.release(word(n));
        EXPECT_EQ(word(n).scaleX(), 1);
        EXPECT_EQ(d.h.audio().startedSince(from), std::vector<std::string>{file(n)}) << "word" << n;
    }
}

// A word plays on while the learner picks up, drops, checks, closes a popup and tries again.
TEST_P(WordSounds, AWordPlaysOnThroughTheExercise) {
    d.h.click(word(1));
    const std::size_t voice = d.h.audio().voices().size() - 1;
    ASSERT_EQ(d.h.audio().voices()[voice].file, file(1));
    // Word presses leave the check inert.
    d.h.click(checkBtn());
    EXPECT_EQ(wrong(), nullptr);
    dragOnto(0, 1);
    check();
    ASSERT_NE(wrong(), nullptr);
    d.h.click(*wrong()->child("exitTry"));
    for (std::size_t n = 0; n < items(); ++n) dragOnto(n, n);
    check();
    ASSERT_NE(good(), nullptr);
    d.h.click(*good()->child("exitTry"));
    d.h.click(againBtn());
    EXPECT_FALSE(d.h.audio().voices()[voice].stopped) << "the exercise stopped the word";
    // After the try-again the buttons still play.
    const std::size_t from = d.h.audio().voices().size();
    d.h.click(word(0));
    EXPECT_EQ(d.h.audio().startedSince(from), std::vector<std::string>{file(0)});
    EXPECT_TRUE(d.h.audio().voices()[voice].stopped) << "the next press ends the word before";
}

// A drag let go over a word-sound button drops as anywhere else and gives the button pressed last
// its release scale.
TEST_P(WordSounds, ADragEndingOnAWordButtonDropsAndRescales) {
    // No button pressed yet: only the drop.
    Clip& it = item(0);
    d.h.moveTo(d.h.aim(it));
    d.h.pressAt(d.h.aim(it));
    d.h.moveTo(d.h.aim(word(2)));
    tick();
    d.h.releaseAt(d.h.aim(word(2)));
    EXPECT_TRUE(atHome(0));
    EXPECT_EQ(word(2).scaleX(), 1);
    // Pressed and let go off every button, `word1` keeps its press scale until the drag ends on one.
    d.h.press(word(1));
    d.h.releaseAt({512, 130});
    ASSERT_EQ(word(1).scaleX(), 1.05);
    d.h.moveTo(d.h.aim(it));
    d.h.pressAt(d.h.aim(it));
    d.h.moveTo(d.h.aim(word(3)));
    tick();
    d.h.releaseAt(d.h.aim(word(3)));
    EXPECT_TRUE(atHome(0));
    EXPECT_EQ(d.h.stage().dragged(), nullptr);
    EXPECT_EQ(word(1).scaleX(), 1);
    EXPECT_EQ(word(3).scaleX(), 1);
}

INSTANTIATE_TEST_SUITE_P(LinePagesWithWords, WordSounds, testing::ValuesIn(kWordPages),
                         [](const testing::TestParamInfo<WordPage>& param) {
                             return "unit" + std::to_string(param.param.unit) + "_" + std::string(param.param.section);
                         });

TEST(LinePageWithoutWords, PlaysNothing) {
    linetest::LinePage p;
    p.open(10, "workbook", "exe_phonics_ccopy_58");
    EXPECT_EQ(p.d.tryAt("word0"), nullptr);
    p.dragOnto(0, 1);
    p.check();
    ASSERT_NE(p.wrong(), nullptr);
    p.d.h.click(*p.wrong()->child("exitTry"));
    for (std::size_t n = 0; n < p.items(); ++n) p.dragOnto(n, n);
    p.check();
    ASSERT_NE(p.good(), nullptr);
    p.d.h.click(*p.good()->child("exitTry"));
    p.d.h.click(p.againBtn());
    p.d.h.tick(10);
    EXPECT_TRUE(p.d.h.audio().voices().empty()) << p.d.h.audio().voices().front().file;
}

// --- every page of the catalogue ---

std::vector<const exercises::PlannedPage*> linePlan() {
    std::vector<const exercises::PlannedPage*> out;
    for (const exercises::PlannedPage& p : exercises::pagePlan())
        if (std::holds_alternative<const exercises::LinePage*>(p.row)) out.push_back(&p);
    return out;
}

class EveryLinePage : public testing::TestWithParam<const exercises::PlannedPage*>, protected linetest::LinePage {
protected:
    void SetUp() override {
        d.open(*GetParam());
        ASSERT_EQ(&row(), std::get<const exercises::LinePage*>(GetParam()->row));
        ASSERT_EQ(items(), static_cast<std::size_t>(row().items));
    }
    // The check handler's name in the page's family.
    const char* checkName() {
        return row().handlers == exercises::DragHandlers::CheckAnswer ? "checkAnswer" : "checkWords";
    }
    void expectAt(const Clip& popup, exercises::PopupPos pos) {
        EXPECT_DOUBLE_EQ(popup.x(), pos.x);
        EXPECT_DOUBLE_EQ(popup.y(), pos.y);
    }
};

TEST_P(EveryLinePage, AllOnTheirTargetsGiveGood) {
    EXPECT_GE(lines().line.size(), items());
    for (std::size_t n = 0; n < items(); ++n)
        EXPECT_EQ(page().childIndex(layer(n)), row().lineDepth + (items() - 1 - n)) << "item " << n << "'s layer";
    for (int k = 0; k < row().placedD.count; ++k)
        EXPECT_NE(d.tryAt("d" + std::to_string(row().placedD.first + k)), nullptr) << "no d" << row().placedD.first + k;
    for (std::size_t n = 0; n < items(); ++n) dragOnto(n, n);
    tick();
    EXPECT_TRUE(checkBtn().hasListener(stage::EventType::Click, checkName()));
    check();
    ASSERT_NE(good(), nullptr);
    expectAt(*good(), row().goodPos);
    for (std::size_t n = 0; n < items(); ++n) EXPECT_EQ(connector(n), toTarget(n, n)) << "item " << n;
    // No page locks its check button: it keeps its mouse input, without a listener or the hand.
    EXPECT_TRUE(checkBtn().mouseEnabled());
    EXPECT_FALSE(checkBtn().hasListener(stage::EventType::Click, checkName()));
    EXPECT_FALSE(checkBtn().handCursor());
}

// Item k lies on the target of item j, which stays home: both are wrong, k goes home without
// its connector and every other item stands with its own.
TEST_P(EveryLinePage, OneItemOffGivesWrongOnFrameTwo) {
    const std::size_t n = items(), k = static_cast<std::size_t>(row().lineDepth) % n, j = (k + 1) % n;
    dragOnto(k, j);
    for (std::size_t m = 0; m < n; ++m)
        if (m != k && m != j) dragOnto(m, m);
    tick();
    ASSERT_EQ(connector(k), toTarget(k, j));
    check();
    ASSERT_NE(wrong(), nullptr);
    EXPECT_EQ(wrong()->currentFrame(), 2);
    expectAt(*wrong(), row().wrongPos);
    const bool answer = row().handlers == exercises::DragHandlers::CheckAnswer;
    EXPECT_TRUE(
        wrong()->child("exitTry")->hasListener(stage::EventType::Click, answer ? "removeFeedback" : "removefeedBack"));
    EXPECT_TRUE(atHome(k));
    EXPECT_FALSE(connector(k));
    for (std::size_t m = 0; m < n; ++m)
        if (m != k && m != j) {
            EXPECT_EQ(connector(m), toTarget(m, m)) << "item " << m;
        }
}

// Rings stand apart, and a handle let go centred on its own ring stays there, reaching no other
// ring: no drop on a course page runs on along the snap chain.
TEST_P(EveryLinePage, AHandleOnItsOwnRingReachesNoOther) { expectEachOnItsOwnTargetReachesNoOther(); }

// A partner level with its card would give the answer away.
TEST_P(EveryLinePage, NoRingStandsLevelWithItsHandle) {
    for (std::size_t n = 0; n < items(); ++n) EXPECT_NE(item(n).y(), target(n).y()) << "item " << n;
}

INSTANTIATE_TEST_SUITE_P(AllLinePages, EveryLinePage, testing::ValuesIn(linePlan()),
                         [](const testing::TestParamInfo<const exercises::PlannedPage*>& param) {
                             return support::pageTestName(param.param->unit, param.param->section,
                                                          param.param->className);
                         });

TEST(LineCatalogue, HasTheTwentyThreePagesOfTheCourse) { EXPECT_EQ(linePlan().size(), 23U); }

}  // namespace
