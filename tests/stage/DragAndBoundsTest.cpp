// Dragging with the grab offset and bounds, and the geometry of clips: bounds in another clip's
// space, overlap, and width and height.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "stage/Stage.h"
#include "support/Harness.h"

namespace {

using stage::EventType;
using stage::Point;
using stage::Rect;
using support::Harness;

// Draws from the clip's own origin, so its position in the parent is also the top left corner of
// the box. The returned pointer lets the caller go on to scale or drag the clip.
stage::ClipPtr box(Harness& h, stage::Clip& parent, const std::string& name, Point at, double w, double hgt) {
    auto c = h.stage().makeClip();
    c->setName(name);
    c->setPosition(at.x, at.y);
    c->graphics().beginFill(0x3366cc);
    c->graphics().drawRect(0, 0, w, hgt);
    parent.addChild(c);
    return c;
}

// Starts dragging `c` when pressed and stops when it hears its own release.
void draggable(stage::Clip& c, std::optional<Rect> bounds = std::nullopt) {
    // The bounds are copied into the listener, which runs long after this call has returned. The
    // clip is captured by reference and is itself the owner named for the listener, so it has to
    // outlive the presses sent to it.
    c.addListener(EventType::Press, c, "drag", [&c, bounds](stage::Event&) { c.startDrag(bounds); });
    c.addListener(EventType::Release, c, "drop", [&c](stage::Event&) { c.stopDrag(); });
}

// Plays a whole gesture in stage coordinates: point, press, three moves a third of the way each,
// and a release at the end point. Moving in steps would show an error that adds up from one move
// to the next.
void dragFrom(Harness& h, Point from, Point by) {
    h.moveTo(from);
    h.pressAt(from);
    for (int i = 1; i <= 3; ++i) h.moveTo({from.x + by.x * i / 3, from.y + by.y * i / 3});
    h.releaseAt({from.x + by.x, from.y + by.y});
}

// The distance is measured on the stage, where the clip must follow the pointer exactly whatever
// its parent's scale. In the parent of scale 2, a move of 37 on the stage is 18.5 in the clip's
// own position.
TEST(Drag, TheClipKeepsItsGrabOffsetAndMovesWithThePointer) {
    struct Case {
        const char* what;
        double parentScale;
        Point parentAt;
    };
    const Case cases[] = {
        {"on the stage", 1, {0, 0}},
        {"in an enlarged, moved parent", 2, {50, 30}},
        {"in a shrunk parent", 0.5, {10, 20}},
    };
    const Point by{37, -13};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        auto parent = h.stage().makeClip();
        parent->setPosition(c.parentAt.x, c.parentAt.y);
        parent->setScale(c.parentScale);
        h.stage().addChild(parent);
        auto d = box(h, *parent, "d", {20, 110}, 60, 40);
        draggable(*d);
        const Point before = d->localToGlobal({0, 0});
        // Grabbing away from both the corner and the centre would expose a clip that jumps to put
        // either of them under the pointer.
        dragFrom(h, d->localToGlobal({45, 30}), by);  // off-centre
        const Point after = d->localToGlobal({0, 0});
        EXPECT_NEAR(after.x, before.x + by.x, 1e-9);
        EXPECT_NEAR(after.y, before.y + by.y, 1e-9);
        EXPECT_EQ(h.stage().dragged(), nullptr);
        // The release has ended the drag, so a later pointer move must leave the clip exactly
        // where it was dropped.
        h.moveTo({500, 500});
        EXPECT_EQ(d->localToGlobal({0, 0}), after);
    }
}

TEST(Drag, BoundsClampThePositionInTheParent) {
    struct Case {
        const char* what;
        Rect bounds;
        Point by;
        Point ends;
    };
    // With a height of 0 the lowest and highest y are both 50, so the clip slides sideways only.
    const Rect seek{0, 50, 200, 0};  // a horizontal range, as a seek handle has
    // The clip starts at (50, 50) in its parent. In the first row the move would bring it to (550,
    // 90), which is clamped to (200, 50); the third asks for (80, 75) and keeps its x of 80 but
    // not its y. Past the corner of the box, (450, -50) becomes (300, 0). The limits apply to the
    // clip's position, not to its far edge.
    const Case cases[] = {
        {"seek range, past its right end", seek, {500, 40}, {200, 50}},
        {"seek range, past its left end", seek, {-500, -40}, {0, 50}},
        {"seek range, inside", seek, {30, 25}, {80, 50}},
        {"inside a box", {0, 0, 300, 300}, {30, 20}, {80, 70}},
        {"past a box's corner", {0, 0, 300, 300}, {400, -100}, {300, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        auto parent = h.stage().makeClip();
        parent->setPosition(100, 100);
        parent->setScale(2);
        h.stage().addChild(parent);
        auto d = box(h, *parent, "d", {50, 50}, 20, 20);
        draggable(*d, c.bounds);
        dragFrom(h, d->localToGlobal({5, 5}), {c.by.x * 2, c.by.y * 2});  // parent units to stage units
        EXPECT_EQ((Point{d->x(), d->y()}), c.ends);
    }
}

TEST(Drag, StopDragLeavesTheClipWhereItIs) {
    Harness h;
    auto d = box(h, h.stage(), "d", {0, 0}, 50, 50);
    h.moveTo({10, 10});
    h.pressAt({10, 10});
    // The drag starts from code with the pointer at (10, 10), so that is the grab offset. At (30,
    // 40) the clip therefore stands at (20, 30), and the later move and release must not change
    // it.
    d->startDrag();
    h.moveTo({30, 40});
    d->stopDrag();
    h.moveTo({300, 300});
    h.releaseAt({300, 300});
    EXPECT_EQ((Point{d->x(), d->y()}), (Point{20, 30}));
    EXPECT_EQ(h.stage().dragged(), nullptr);
}

TEST(Drag, AClipAboveTheDraggedOneTakesTheRelease) {
    Harness h;
    auto d = box(h, h.stage(), "d", {0, 0}, 50, 50);
    // Added after the dragged clip, so it lies above it. The drag ends with the pointer at (325,
    // 325), a point that both boxes cover by then.
    auto lid = box(h, h.stage(), "lid", {300, 300}, 100, 100);
    draggable(*d);
    std::vector<std::string> heard;
    for (stage::Clip* c : {d.get(), lid.get(), static_cast<stage::Clip*>(&h.stage())})
        c->addListener(EventType::Release, *c, "log", [&heard](stage::Event& e) {
            heard.push_back(e.target->name() + " on " + e.currentTarget->name());
        });
    dragFrom(h, {25, 25}, {300, 300});
    EXPECT_EQ((Point{d->x(), d->y()}), (Point{300, 300}));
    // The release goes to the topmost clip under the pointer and bubbles to the stage. The dragged
    // clip hears nothing, so a drop handler that listens on the clip alone does not run in this
    // situation.
    EXPECT_EQ(heard, (std::vector<std::string>{"lid on lid", "lid on stage"}));
}

// --- geometry ---

TEST(Bounds, InAnotherClipsSpaceThroughScaledAndMovedParents) {
    // The child's 40 x 20 box is halved by its own scale and doubled by its parent's, so it
    // measures 40 x 20 on the stage, at 100 + 2 x 10 and 50 + 2 x 5. In the other clip's space
    // that is (120 - 20) / 4 = 25 and (60 - 10) / 4 = 12.5, with a size of 10 x 5.
    Harness h;
    auto p = h.stage().makeClip();
    p->setPosition(100, 50);
    p->setScale(2);
    h.stage().addChild(p);
    auto c = box(h, *p, "c", {10, 5}, 40, 20);
    c->setScale(0.5);
    auto q = h.stage().makeClip();
    q->setPosition(20, 10);
    q->setScale(4);
    h.stage().addChild(q);

    struct Case {
        const char* what;
        const stage::Clip& of;
        const stage::Clip& space;
        Rect bounds;
    };
    const Case cases[] = {
        {"child in the stage", *c, h.stage(), {120, 60, 40, 20}},
        {"child in itself", *c, *c, {0, 0, 40, 20}},
        {"child in its parent", *c, *p, {10, 5, 20, 10}},
        {"child in another scaled clip", *c, *q, {25, 12.5, 10, 5}},
        {"parent, made of its child, in the stage", *p, h.stage(), {120, 60, 40, 20}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const auto b = k.of.bounds(k.space);
        // The bounds come as an optional, which must hold a value before the lines below read it.
        ASSERT_TRUE(b);
        EXPECT_DOUBLE_EQ(b->x, k.bounds.x);
        EXPECT_DOUBLE_EQ(b->y, k.bounds.y);
        EXPECT_DOUBLE_EQ(b->width, k.bounds.width);
        EXPECT_DOUBLE_EQ(b->height, k.bounds.height);
    }
}

TEST(Bounds, OverlapOfClipsInDifferentParentsComparesOnTheStage) {
    struct Case {
        const char* what;
        Point b;  // b's place in its parent, which stands at (100, 0)
        bool overlap;
    };
    // On the stage the first box covers 0 to 100 both ways, and the second starts at 100 plus its
    // x and is 50 wide. At -10 it covers 90 to 140 and shares a strip 10 wide; at 0 it begins
    // exactly where the first ends, and a shared edge does not count as overlap.
    const Case cases[] = {
        {"sharing a strip", {-10, 0}, true},
        {"touching side by side", {0, 0}, false},
        {"apart", {30, 0}, false},
        {"touching top to bottom", {-100, 100}, false},
        {"sharing a corner area", {-60, 90}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        auto pa = h.stage().makeClip();
        pa->setScale(2);
        h.stage().addChild(pa);
        auto a = box(h, *pa, "a", {0, 0}, 50, 50);  // stage 0..100 both ways
        auto pb = h.stage().makeClip();
        pb->setPosition(100, 0);
        h.stage().addChild(pb);
        auto b = box(h, *pb, "b", c.b, 50, 50);
        EXPECT_EQ(a->overlaps(*b), c.overlap);
        // Asked from the other side, the answer must be the same.
        EXPECT_EQ(b->overlaps(*a), c.overlap);
    }
}

TEST(Bounds, WidthAndHeightAreTheBoundsTimesTheScaleAndSettingThemSetsTheScale) {
    struct Case {
        const char* what;
        std::function<void(stage::Clip&, Harness&)> draw;
        double width, height;  // at scale 1
        double setWidth, scaleX;
    };
    // Setting the width divides it by the width at scale 1: 100 / 40 gives 2.5. The stroke adds 5
    // on each side, so 50 x 30 and 100 / 50 = 2. The child starts at 60 and is 10 x 2 wide, so the
    // art reaches 80, and 40 / 80 gives 0.5. With no artwork there is nothing to divide by, and
    // the scale stays 1.
    const Case cases[] = {
        {"a rect",
         [](stage::Clip& c, Harness&) {
             c.graphics().beginFill(0);
             c.graphics().drawRect(0, 0, 40, 20);
         },
         40, 20, 100, 2.5},
        {"a stroked rect",
         [](stage::Clip& c, Harness&) {
             c.graphics().lineStyle(10, 0);
             c.graphics().drawRect(0, 0, 40, 20);
         },
         50, 30, 100, 2},
        {"art and a moved, scaled child",
         [](stage::Clip& c, Harness& h) {
             c.graphics().beginFill(0);
             c.graphics().drawRect(0, 0, 40, 20);
             box(h, c, "k", {60, 0}, 10, 20)->setScale(2);
         },
         80, 40, 40, 0.5},
        {"no artwork keeps its scale", [](stage::Clip&, Harness&) {}, 0, 0, 100, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Harness h;
        auto c = h.stage().makeClip();
        k.draw(*c, h);
        EXPECT_DOUBLE_EQ(c->width(), k.width);
        EXPECT_DOUBLE_EQ(c->height(), k.height);
        c->setWidth(k.setWidth);
        EXPECT_DOUBLE_EQ(c->scaleX(), k.scaleX);
        EXPECT_DOUBLE_EQ(c->width(), k.width ? k.setWidth : 0);
        // Setting the width must leave the vertical scale alone; the height is set separately
        // below.
        EXPECT_DOUBLE_EQ(c->scaleY(), 1);
        // Three times the height at scale 1 must give a vertical scale of 3, except for the empty
        // clip, whose height stays 0 and whose scale stays 1.
        c->setHeight(k.height * 3);
        EXPECT_DOUBLE_EQ(c->height(), k.height * 3);
        EXPECT_DOUBLE_EQ(c->scaleY(), k.height ? 3 : 1);
    }
}

}  // namespace
