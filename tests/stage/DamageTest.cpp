// Damage: a change to a clip marks the stage areas it covered before and covers after, and nothing
// else; a playing clip that shows nothing new marks nothing; the rectangles stay few, and a line is
// marked along its length.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "stage/Damage.h"
#include "stage/Stage.h"
#include "support/Harness.h"

namespace {

using stage::Clip;
using stage::Rect;
using Rects = std::vector<Rect>;

// A symbol of two frames: "a" on frame 1, "b" on frame 2, "both" on both; and one of three frames
// whose only child spans all of them, so that every frame looks the same.
constexpr const char* kModule = R"({"format":1,"root":"Scene","symbols":{
  "Scene":{"children":[
    {"symbol":"Flip","name":"flip","x":700,"y":300},
    {"symbol":"Same","name":"same","x":700,"y":500}]},
  "Flip":{"frames":2,"children":[
    {"shape":[{"rect":[0,0,10,10],"fill":"#ff0000"}],"name":"a","frames":[1,1]},
    {"shape":[{"rect":[20,0,10,10],"fill":"#00ff00"}],"name":"b","frames":[2,2]},
    {"shape":[{"rect":[0,20,30,10],"fill":"#0000ff"}],"name":"both"}]},
  "Same":{"frames":3,"children":[{"shape":[{"rect":[0,0,40,40],"fill":"#ff00ff"}]}]}}})";

// Gives a rectangle as {x, y, width, height}, the field order the expected lists below are written
// in, so a failure message can be compared with a case by eye.
std::string show(const Rect& r) {
    std::ostringstream os;
    os << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}";
    return os.str();
}

// A stage with a few clips of every sort; the damage their making caused is already taken.
struct Scene {
    support::TempAppDir app;
    // Members are initialised in the order they are declared: the harness needs the directory's
    // path, st needs the harness, and the clips below need st or the clip they hang from. Moving
    // one of them above what it uses would read an object that does not exist yet.
    support::Harness h{app.path()};
    stage::Stage& st = h.stage();
    Clip* flip = nullptr;
    Clip* same = nullptr;
    Clip& box = add(st, 100, 100);        // a 100 x 50 panel
    Clip& other = add(st, 600, 100);      // a sibling that nothing changes
    Clip& group = add(st, 300, 400);      // at half size
    // The parent's place and scale give the stage box the cases expect: x is 300 + 0.5 * 100 =
    // 350, y is 400 + 0.5 * 100 = 450, and the 40 x 40 fill shrinks to 20 x 20.
    Clip& inner = add(group, 100, 100);   // 40 x 40: (350, 450, 20, 20) on the stage
    Clip& label = add(st, 50, 600);       // a 200 x 40 text field
    Clip& tinted = add(st, 0, 0);         // tinted green
    Clip& dot = add(tinted, 800, 600);    // 20 x 20 under the tint
    Clip& ring = add(st, 300, 100);       // a 50 x 50 outline 10 wide
    Clip& hidden = add(st, 0, 0);         // invisible
    Clip& ghost = add(hidden, 900, 100);  // 20 x 20 inside it

    // By the time this body runs, the member initialisers have already hung the clips from the
    // stage, still without content. The body loads the module and fills them in.
    Scene() {
        app.write("scene.json", kModule);
        Clip* root = h.openMain("scene");
        flip = root->child("flip");
        same = root->child("same");
        // Flip's two frames look different, so left playing it would add damage of its own on a
        // tick. "same" may go on playing, because its three frames look alike.
        flip->stop();
        fill(box, 100, 50);
        fill(other, 50, 50);
        group.setScale(0.5);
        fill(inner, 40, 40);
        stage::TextField& t = label.makeText();
        t.setSize(200, 40);
        t.setText("label");
        tinted.setTint(0x00ff00);
        fill(dot, 20, 20);
        // The line is centred on the rectangle's edge, so a width of 10 reaches 5 beyond it: the
        // 50 x 50 outline at (300, 100) covers {295, 95, 60, 60}.
        ring.graphics().lineStyle(10, 0x000000);
        ring.graphics().drawRect(0, 0, 50, 50);
        hidden.setVisible(false);
        fill(ghost, 20, 20);
        // Building the scene marks damage too. Taking it last lets a test see only what its own
        // change marks.
        st.takeDamage();
    }

    // Returns a plain reference, which stays good only while something owns the clip. Here that is
    // the parent, so a test that removes the clip must hold the pointer removeChild returns for as
    // long as it uses the reference.
    static Clip& add(Clip& parent, double x, double y) {
        auto c = parent.stage().makeClip();
        c->setPosition(x, y);
        parent.addChild(c);
        return *c;
    }
    static void fill(Clip& c, double w, double h) {
        c.graphics().beginFill(0x3366cc);
        c.graphics().drawRect(0, 0, w, h);
        c.graphics().endFill();
    }
};

// One change to a fresh Scene and the rectangles it must mark, in stage coordinates. Their order
// does not matter, since sameRects sorts both sides.
struct DamageCase {
    const char* name;
    std::function<void(Scene&)> change;
    Rects expected;
};

// GoogleTest finds this overload through the type's namespace and prints the case by name. Without
// it a failure would dump the raw bytes of the struct.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

// Whether a move gives one rectangle or two depends on area. Moving the box by 10 gives a union of
// 110 x 50 = 5500, less than the 10000 of both places, so one box is expected. Moving it to (500,
// 300) gives a union of 500 x 250 = 125000, so the two stay apart.
const DamageCase kCases[] = {
    {"MoveFarMarksOldAndNewApart",
     [](Scene& s) { s.box.setPosition(500, 300); },
     {{100, 100, 100, 50}, {500, 300, 100, 50}}},
    {"MoveALittleMarksOneBoxOverBoth", [](Scene& s) { s.box.setX(110); }, {{100, 100, 110, 50}}},
    {"ScaleMarksTheLargerBox", [](Scene& s) { s.box.setScale(2); }, {{100, 100, 200, 100}}},
    {"HideMarksWhereItWas", [](Scene& s) { s.box.setVisible(false); }, {{100, 100, 100, 50}}},
    {"ShowMarksWhereItComes", [](Scene& s) { s.hidden.setVisible(true); }, {{900, 100, 20, 20}}},
    {"FadeMarksItsBox", [](Scene& s) { s.box.setAlpha(0.5); }, {{100, 100, 100, 50}}},
    {"ChildOrderMarksTheChildOnly", [](Scene& s) { s.st.setChildIndex(s.box, 0); }, {{100, 100, 100, 50}}},
    {"FrameChangeMarksTheChildrenThatComeAndGo",
     [](Scene& s) { s.flip->gotoAndStop(2); },
     {{700, 300, 10, 10}, {720, 300, 10, 10}}},
    {"TextChangeMarksTheFieldsBox", [](Scene& s) { s.label.text()->setText("changed"); }, {{50, 600, 200, 40}}},
    {"NestedClipMarksItsBoxesOnTheStage",
     [](Scene& s) { s.inner.setX(200); },
     {{350, 450, 20, 20}, {400, 450, 20, 20}}},
    {"ColourTransformMarksWhatItColours", [](Scene& s) { s.tinted.setTint(0xff0000); }, {{800, 600, 20, 20}}},
    {"ClipUnderAColourTransformMarksItsOwnBoxes",
     [](Scene& s) { s.dot.setY(700); },
     {{800, 600, 20, 20}, {800, 700, 20, 20}}},
    {"BrightnessOfAGroupMarksItsChildren", [](Scene& s) { s.group.setBrightness(-0.3); }, {{350, 450, 20, 20}}},
    {"StrokeReachesHalfItsWidthOut", [](Scene& s) { s.ring.setAlpha(0.5); }, {{295, 95, 60, 60}}},
    {"RemovalMarksWhereItWas", [](Scene& s) { s.st.removeChild(s.box); }, {{100, 100, 100, 50}}},
    {"AddingMarksWhereItComes",
     [](Scene& s) {
         // The new clip sits at the origin of the half-size group, so its square at (10, 10) lands
         // at 300 + 5 and 400 + 5 on the stage and is 10 x 10 there.
         Clip& c = Scene::add(s.group, 0, 0);
         c.graphics().beginFill(0);
         c.graphics().drawRect(10, 10, 20, 20);
     },
     {{305, 405, 10, 10}}},
    {"MovingUnderAnotherParentInPlaceMarksItsBox",
     [](Scene& s) { s.tinted.addChild(s.st.removeChild(s.box)); },
     {{100, 100, 100, 50}}},
    {"ReparentingUnderAScaledClipMarksBothPlaces",
     [](Scene& s) { s.group.addChild(s.box.shared_from_this()); },
     {{100, 100, 100, 50}, {350, 450, 50, 25}}},
    {"ChangeInsideAHiddenClipMarksNothing", [](Scene& s) { s.ghost.setPosition(10, 10); }, {}},
    {"ChangeOffTheStageMarksNothing",
     [](Scene& s) {
         // This clip is given no parent, so neither its drawing nor its move has a place on the
         // stage to mark.
         auto loose = s.st.makeClip();
         Scene::fill(*loose, 10, 10);
         loose->setX(40);
     },
     {}},
    {"ReadingWithTheConstAccessorsMarksNothing",
     [](Scene& s) {
         // The const reference selects the const overloads of text() and graphics(). Calling them
         // on s.label directly would pick the non-const ones, which is not what this case is
         // about.
         const Clip& c = s.label;
         EXPECT_EQ(c.text()->text(), "label");
         EXPECT_TRUE(c.graphics().empty());
     },
     {}},
    {"SeveralChangesToOneClipMarkItsFirstAndLastPlaces",
     [](Scene& s) {
         // This stop on the way must not appear in the damage: only the place before the first
         // change and the one after the last count. The final box is 50 x 25 because of the scale
         // of 0.5.
         s.box.setPosition(400, 300);
         s.box.setPosition(700, 650);
         s.box.setScale(0.5);
     },
     {{100, 100, 100, 50}, {700, 650, 50, 25}}},
};

// Takes both lists by value because it sorts them. All four fields are in the sort key, so lists
// with the same rectangles end up in the same order, and a missing, extra or repeated rectangle
// makes them differ.
bool sameRects(Rects a, Rects b) {
    auto order = [](const Rect& p, const Rect& q) {
        return std::tie(p.x, p.y, p.width, p.height) < std::tie(q.x, q.y, q.width, q.height);
    };
    std::sort(a.begin(), a.end(), order);
    std::sort(b.begin(), b.end(), order);
    return a == b;
}

std::string show(const Rects& rects) {
    std::ostringstream os;
    for (const Rect& r : rects) os << show(r) << " ";
    return os.str();
}

class DamageOfAChange : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamageOfAChange, MarksOnlyTheOldAndNewBounds) {
    Scene s;
    // Some changes go through s.flip, so a module that failed to load must stop the test here and
    // not crash inside the change.
    ASSERT_NE(s.flip, nullptr);
    ASSERT_TRUE(s.st.damage().empty());
    GetParam().change(s);
    // A copy, read before any tick: the marks must be there as soon as the change is made, and the
    // list must outlast the takeDamage below.
    const Rects got = s.st.damage().rects();
    EXPECT_TRUE(sameRects(got, GetParam().expected))
        << "damage: " << show(got) << "\nexpected: " << show(GetParam().expected);
    // Taking the damage leaves none until the next change.
    s.st.takeDamage();
    // The tick gives "same", and anything the change left running, a chance to mark again. Nothing
    // may.
    s.h.tick();
    EXPECT_TRUE(s.st.damage().empty()) << show(s.st.damage().rects());
}

INSTANTIATE_TEST_SUITE_P(Damage, DamageOfAChange, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

// Damage must keep the old bounds itself and not look them up from the clip when it is read.
TEST(Damage, AClipThatDiesAfterItsChangeStillMarksWhereItWas) {
    Scene s;
    {
        // The returned pointer keeps the clip alive until the end of this block. After that s.box
        // refers to a dead clip and must not be used.
        auto gone = s.st.removeChild(s.box);
        ASSERT_TRUE(gone);
    }
    EXPECT_TRUE(sameRects(s.st.damage().rects(), {{100, 100, 100, 50}})) << show(s.st.damage().rects());
}

TEST(Damage, PlayingClipsThatShowNothingNewMarkNothing) {
    Scene s;
    s.same->play();
    // Ten ticks take the three-frame clip round its loop more than three times, so the jump from
    // the last frame back to the first is covered as well.
    s.h.tick(10);
    EXPECT_TRUE(s.st.damage().empty()) << "frames that look the same: " << show(s.st.damage().rects());

    s.flip->setVisible(false);
    // Hiding the clip marks the place it leaves, so that damage is taken before the hidden playing
    // is tested.
    s.st.takeDamage();
    s.flip->play();
    s.h.tick(10);
    EXPECT_TRUE(s.st.damage().empty()) << "a hidden clip: " << show(s.st.damage().rects());
    // No damage does not mean the stage is at rest: with clips still playing it must report zero
    // idle ticks.
    EXPECT_EQ(s.st.idleTicks(), std::optional<std::uint64_t>(0)) << "it plays all the same";
}

TEST(Damage, FocusMarksTheFieldsTheCaretLeavesAndEnters) {
    Scene s;
    for (Clip* c : {&s.label, &s.box}) {
        // The box starts as a plain panel. It gets a text field of the panel's own size, so its
        // bounds remain {100, 100, 100, 50}.
        if (c == &s.box) c->makeText().setSize(100, 50);
        c->text()->setInput(true);
    }
    s.st.takeDamage();
    s.st.setFocus(&s.label);
    // Drops what the first focus marked. What is checked afterwards comes from the single move of
    // focus, which has to mark the field left as well as the one entered.
    s.st.takeDamage();
    s.st.setFocus(&s.box);
    EXPECT_TRUE(sameRects(s.st.damage().rects(), {{50, 600, 200, 40}, {100, 100, 100, 50}}))
        << show(s.st.damage().rects());
}

TEST(Damage, InkBeyondATextFieldsBoxIsMarkedWhereItWasDrawn) {
    Scene s;
    // The extent is relative to the field and replaces its 200 x 40 box in the marks. At x = 50
    // the ink spans 40 to 440, at x = 60 it spans 50 to 450, and the two join into one box 410
    // wide and 90 high.
    s.label.text()->setDrawnExtent({-10, 0, 400, 90});
    s.st.takeDamage();
    s.label.setX(60);
    EXPECT_TRUE(sameRects(s.st.damage().rects(), {{40, 600, 410, 90}})) << show(s.st.damage().rects());
}

// --- merging ---

bool inside(const Rect& outer, const Rect& inner) {
    // Shared edges count as inside, so a rectangle holds itself. A box that was kept unmerged must
    // pass this test.
    return outer.x <= inner.x && outer.y <= inner.y && outer.right() >= inner.right() &&
           outer.bottom() >= inner.bottom();
}

bool anyHolds(const Rects& rects, stage::Point p) {
    return std::any_of(rects.begin(), rects.end(), [&](const Rect& k) { return k.contains(p); });
}

// Points of a stroke of `half` on each side of the segment a-b, round caps included: along the
// centre line and on both edges, and around each end.
std::vector<stage::Point> strokePoints(stage::Point a, stage::Point b, double half) {
    std::vector<stage::Point> pts;
    const double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
    // The unit normal of the segment, used to step sideways to the edges of the stroke. From (800,
    // 100) to (300, 600) it is about (-0.707, -0.707). A segment of no length has no direction, so
    // (0, 1) stands in and avoids dividing by zero.
    const double nx = length > 0 ? -dy / length : 0, ny = length > 0 ? dx / length : 1;
    for (int i = 0; i <= 200; ++i) {
        const double t = i / 200.0;
        for (double off : {-half, -half / 2, 0.0, half / 2, half})
            pts.push_back({a.x + dx * t + nx * off, a.y + dy * t + ny * off});
    }
    // Thirty-two steps of pi/16 make a full circle around each end. Half of it falls within the
    // stroke, and the other half is the round cap.
    for (const stage::Point end : {a, b})
        for (int k = 0; k < 32; ++k)
            pts.push_back({end.x + half * std::cos(k * M_PI / 16), end.y + half * std::sin(k * M_PI / 16)});
    return pts;
}

// No two rectangles kept would be worth one box over both.
void expectNoPairWorthMerging(const stage::Damage& d) {
    const Rects& r = d.rects();
    for (std::size_t i = 0; i < r.size(); ++i)
        for (std::size_t j = i + 1; j < r.size(); ++j) {
            const Rect u = r[i].united(r[j]);
            // The comparison is strict, so equal cost also counts as worth merging: two 10 x 10
            // squares side by side have a union of 200, the same as their sum, and must have
            // become one.
            EXPECT_GT(u.width * u.height, r[i].width * r[i].height + r[j].width * r[j].height)
                << show(r[i]) << " and " << show(r[j]) << " would cost no more as one";
        }
}

TEST(DamageRects, StayFewAndCoverEverythingAdded) {
    // A fixed seed gives the same rectangles on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> at(0, 1000), size(1, 80);
    stage::Damage d;
    Rects added;
    for (int i = 0; i < 60; ++i) {
        const Rect r{at(rng), at(rng), size(rng), size(rng)};
        added.push_back(r);
        d.add(r);
        // Checked after each add, since the limit has to hold all along and not just once the last
        // rectangle is in.
        ASSERT_LE(d.rects().size(), stage::Damage::kMaxRects);
    }
    // Each added rectangle must lie whole within a single kept one. This is stricter than being
    // covered by several together.
    for (const Rect& r : added)
        EXPECT_TRUE(std::any_of(d.rects().begin(), d.rects().end(), [&](const Rect& k) { return inside(k, r); }))
            << show(r) << " is not covered";
    expectNoPairWorthMerging(d);
}

// The union runs from (100, 100) to (204, 152), an area of 5408 against 10000 for the two apart.
TEST(DamageRects, BoxesOverlappingMuchBecomeOne) {
    stage::Damage d;
    d.add({100, 100, 100, 50});
    d.add({104, 102, 100, 50});
    EXPECT_TRUE(sameRects(d.rects(), {{100, 100, 104, 52}})) << show(d.rects());
}

// A stroked segment is marked as boxes along it: every point of its stroke lies in one of them,
// they cover far less than the segment's box, and their number stays within the limit.
struct SegmentCase {
    const char* name;
    stage::Point a, b;
    double half;
    double mostShareOfBox;  // of the segment's box, stroke included
};

void PrintTo(const SegmentCase& c, std::ostream* os) { *os << c.name; }

// The tight shares belong to the long diagonals, where a single box would be mostly empty. A share
// of 1.0 allows the whole box, which suits a level line, a short one and a dot, whose stroke fills
// much of it or is small anyway.
const SegmentCase kSegments[] = {
    {"ShallowDiagonal", {100, 100}, {700, 400}, 1.5, 0.35},         {"SteepDiagonal", {300, 80}, {420, 700}, 1.5, 0.4},
    {"FortyFiveDegreesBackwards", {800, 100}, {300, 600}, 5, 0.35}, {"Horizontal", {50, 300}, {900, 300}, 2, 1.0},
    {"ShortWithinOneCell", {10, 10}, {30, 40}, 1.5, 1.0},           {"ADot", {500, 500}, {500, 500}, 4, 1.0},
};

class SegmentDamage : public ::testing::TestWithParam<SegmentCase> {};

TEST_P(SegmentDamage, CoversItsStrokeWithBoxesAlongIt) {
    const SegmentCase& c = GetParam();
    stage::Damage d;
    d.addSegment(c.a, c.b, c.half);
    ASSERT_FALSE(d.empty());
    EXPECT_LE(d.rects().size(), stage::Damage::kMaxRects);
    for (const stage::Point p : strokePoints(c.a, c.b, c.half))
        EXPECT_TRUE(anyHolds(d.rects(), p)) << "(" << p.x << ", " << p.y << ") of the stroke is not marked";
    // Growing by half the width puts the stroke into the box, and gives the dot an area at all:
    // its two equal points become an 8 x 8 box.
    const Rect box = stage::grow(stage::pointsBox({c.a, c.b}), c.half);
    // For the shallow diagonal the box is 603 x 303 = 182709, so at most about 63948 may be
    // marked. The tiny addition absorbs rounding where the share is 1.0 and both sides may be
    // equal.
    EXPECT_LE(d.area(), c.mostShareOfBox * box.width * box.height + 1e-9) << show(d.rects());
    expectNoPairWorthMerging(d);
}

INSTANTIATE_TEST_SUITE_P(Damage, SegmentDamage, ::testing::ValuesIn(kSegments),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(SegmentDamage, ALineMovedALittleMarksItsOldAndNewPlacesCellByCell) {
    // A connector from its home to the pointer, drawn again a few points further on: the old
    // and new boxes of each cell become one, instead of one box over the whole line.
    const stage::Point home{100, 600}, before{600, 200}, after{606, 196};
    stage::Damage d;
    d.addSegment(home, before, 1.5);
    d.addSegment(home, after, 1.5);
    for (const auto& [a, b] : {std::pair{home, before}, std::pair{home, after}})
        for (const stage::Point p : strokePoints(a, b, 1.5)) EXPECT_TRUE(anyHolds(d.rects(), p));
    // The box over both lines is 509 x 407 = 207163, so the two strokes together may mark no more
    // than about 72507. One box over the whole would fail.
    const Rect box = stage::grow(stage::pointsBox({home, before, after}), 1.5);
    EXPECT_LT(d.area(), 0.35 * box.width * box.height) << show(d.rects());
}

TEST(SegmentDamage, ALineOfAClipIsMarkedAlongItAndAnythingElseAsItsBox) {
    Scene s;
    Clip& line = Scene::add(s.st, 0, 0);
    line.graphics().lineStyle(3, 0x333333);
    line.graphics().moveTo(100, 100);
    line.graphics().lineTo(700, 500);
    s.st.takeDamage();
    // Alpha changes how the line looks but not where it lies, so the damage shows only how its
    // area is marked.
    line.setAlpha(0.5);
    const double alongIt = s.st.damage().area();
    for (const stage::Point p : strokePoints({100, 100}, {700, 500}, 1.5))
        EXPECT_TRUE(anyHolds(s.st.damage().rects(), p));
    // 603 x 403 is the box of the line with its stroke: 600 x 400 between the ends, plus 1.5 on
    // each side.
    EXPECT_LT(alongIt, 0.35 * 603 * 403) << show(s.st.damage().rects());

    // Filled, or with a child beside it, the clip is marked as its box.
    s.st.takeDamage();
    line.graphics().beginFill(0x00ff00);
    // The square lies within the line's own box, so the clip's bounds stay {98.5, 98.5, 603, 403}.
    // Only the way it is marked changes, from boxes along the line to that one box.
    line.graphics().drawRect(650, 450, 10, 10);
    line.graphics().endFill();
    s.st.takeDamage();
    line.setAlpha(0.4);
    EXPECT_TRUE(sameRects(s.st.damage().rects(), {{98.5, 98.5, 603, 403}})) << show(s.st.damage().rects());
}

// Zero width, negative width, a NaN position and an infinite width are tried in turn. Emptiness is
// checked once at the end, which is enough, because any one of them being kept would leave the
// damage not empty.
TEST(DamageRects, IgnoreEmptyAndNonFiniteAreas) {
    stage::Damage d;
    d.add({10, 10, 0, 5});
    d.add({10, 10, -4, 5});
    d.add({std::numeric_limits<double>::quiet_NaN(), 0, 5, 5});
    d.add({0, 0, std::numeric_limits<double>::infinity(), 5});
    EXPECT_TRUE(d.empty());
}

}  // namespace
