// Which clip takes the mouse at a point, how events bubble from it, what lies under a point, and
// the drawing layer's own bounds and hit area.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "stage/Loader.h"
#include "stage/Stage.h"
#include "support/Harness.h"

namespace {

using stage::Point;
using support::Harness;
using support::TempAppDir;

// Two panels in one place: "bottom", and over it "top", whose own art fills it and whose child
// "inner" covers its middle (stage 125..175).
content::ModuleFile panelsModule() {
    // "bottom" is placed first and so lies beneath "top"; swapping the two placements would swap
    // every expectation about which panel wins. Both cover stage 100..200 on each axis.
    content::ModuleFile m("panels");
    content::Symbol& root = m.symbol("Root");
    root.instance("Box", "bottom", 100, 100);
    root.instance("Holder", "top", 100, 100);
    m.symbol("Box").shape({content::rect(0, 0, 100, 100, 0x336699)}, 0, 0, "art");
    content::Symbol& holder = m.symbol("Holder");
    holder.shape({content::rect(0, 0, 100, 100, 0xcccccc)}, 0, 0, "art");
    // The Box is 100 wide, so at half scale it takes 50 units of top: 100 + 25 = 125 up to 125 +
    // 50 = 175 on the stage.
    content::Json& inner = holder.instance("Box", "inner", 25, 25);
    inner["scaleX"] = inner["scaleY"] = 0.5;
    return m;
}

// In top's own coordinates the two points are (50, 50) and (10, 10). Inner begins at 25 there, so
// only the first falls on it.
constexpr Point kMiddle{150, 150};  // on inner, top and bottom
constexpr Point kEdge{110, 110};    // on top's art and bottom only

// A loaded stage holding the two panels. The app folder must be declared before the harness,
// because the harness is built from its path, and the module must be written before it is loaded.
struct Panels {
    TempAppDir app;
    Harness h{app.path()};
    Panels() {
        app.write(panelsModule());
        h.load("panels");
    }
    // Paths are given from inside the loader: p["top/inner"] looks up "loader/top/inner".
    stage::Clip& operator[](const char* path) { return h.find(std::string("loader/") + path); }
};

TEST(HitTest, TheTopmostClipThatTakesTheMouseIsTheTarget) {
    // One change to a freshly loaded scene, the point pressed, and the clip that should then be
    // the event's target.
    struct Case {
        const char* what;
        std::function<void(Panels&)> setup;
        Point at;
        const char* target;  // below "loader/"; empty: the stage
    };
    auto none = [](Panels&) {};
    const Case cases[] = {
        {"topmost and deepest wins", none, kMiddle, "top/inner"},
        {"an art leaf counts as its parent", none, kEdge, "top"},
        {"invisible top: the one beneath", [](Panels& p) { p["top"].setVisible(false); }, kMiddle, "bottom"},
        {"invisible child: its parent's art", [](Panels& p) { p["top/inner"].setVisible(false); }, kMiddle, "top"},
        {"children's mouse off: the parent", [](Panels& p) { p["top"].setMouseChildren(false); }, kMiddle, "top"},
        {"mouse off: through its art", [](Panels& p) { p["top"].setMouseEnabled(false); }, kEdge, "bottom"},
        {"mouse off: its children still take it", [](Panels& p) { p["top"].setMouseEnabled(false); }, kMiddle,
         "top/inner"},
        {"child's mouse off: the parent's art beneath", [](Panels& p) { p["top/inner"].setMouseEnabled(false); },
         kMiddle, "top"},
        {"mouse and children off: through",
         [](Panels& p) {
             // Both switches are needed for the press to fall through. With only the mouse off,
             // inner still takes it, and with only the children off, top takes it itself, as the
             // rows above show.
             p["top"].setMouseEnabled(false);
             p["top"].setMouseChildren(false);
         },
         kMiddle, "bottom"},
        {"scale 0: no hit", [](Panels& p) { p["top"].setScale(0); }, kMiddle, "bottom"},
        {"one axis at scale 0: no hit", [](Panels& p) { p["top/inner"].setScaleY(0); }, kMiddle, "top"},
        {"nothing there", none, {500, 500}, ""},
        // A mouse area is in the clip's own coordinates (top's run from stage 100, 100).
        {"outside top's mouse area: the one beneath",
         [](Panels& p) {
             // A Rect is x, y, width, height, so this area runs from 30 to 100 in top, which is
             // stage 130..200. The edge point is at 10 in top and misses it, although top's art is
             // there.
             p["top"].setMouseArea(stage::Rect{30, 30, 70, 70});
         },
         kEdge, "bottom"},
        {"outside it, not even top's children take it",
         [](Panels& p) {
             // The area is a strip 20 high, stage y 100..120. The middle point is at y 50 in top,
             // so the area shuts out inner as well, though inner itself has no area set.
             p["top"].setMouseArea(stage::Rect{0, 0, 100, 20});
         },
         kMiddle, "bottom"},
        {"inside top's mouse area: as ever",
         [](Panels& p) {
             // The middle point, (50, 50) in top, is inside the area. Being inside does not make
             // top the target: the deepest clip still wins.
             p["top"].setMouseArea(stage::Rect{30, 30, 70, 70});
         },
         kMiddle, "top/inner"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case loads its own scene, so a clip hidden or scaled by one row cannot affect the
        // next.
        Panels p;
        c.setup(p);
        // An empty target string stands for the stage itself, which is not below the loader and
        // has no path to look up.
        stage::Clip* expected = *c.target ? &p[c.target] : &p.h.stage();
        stage::Clip* pressed = nullptr;
        // One listener on the stage is enough, since a press bubbles up to it from whichever clip
        // was hit; e.target still names that clip, not the stage.
        p.h.stage().addListener(stage::EventType::Press, p.h.stage(), "t",
                                [&](stage::Event& e) { pressed = e.target; });
        p.h.pressAt(c.at);
        EXPECT_EQ(support::describe(pressed), support::describe(expected));
    }
}

TEST(HitTest, AClipGrowingFromScaleZeroTakesNoClickUntilItHasSize) {
    Harness h;
    auto pop = h.stage().makeClip();
    pop->setName("pop");
    pop->setPosition(400, 400);
    pop->graphics().beginFill(0xff0000);
    pop->graphics().drawRect(0, 0, 100, 100);
    // At scale 0 the clip covers no area, so not even its own origin, asked for first below,
    // counts as a hit.
    pop->setScale(0);
    h.stage().addChild(pop);
    int clicks = 0;
    pop->addListener(stage::EventType::Click, *pop, "c", [&](stage::Event&) { ++clicks; });

    EXPECT_EQ(h.stage().hitTarget({400, 400}), &h.stage());
    // The tween is linear over one second, so a quarter of a second gives scale 0.25: the 100 px
    // square covers stage 400..425, which holds 410 but not 450.
    h.stage().tweens().add(*pop, stage::TweenTo{.scaleX = 1, .scaleY = 1}, 1, "linear");
    h.advance(0.25);
    EXPECT_EQ(h.stage().hitTarget({450, 450}), &h.stage());  // grown to 25 px: not there yet
    EXPECT_EQ(h.stage().hitTarget({410, 410}), pop.get());
    // This carries the clock to 1.25 seconds, past the tween's end, so the click meets the clip at
    // full size.
    h.advance(1);
    h.click(*pop);
    EXPECT_EQ(clicks, 1);
}

TEST(HitTest, EventsBubbleFromTheTargetToTheStage) {
    Panels p;
    std::vector<std::string> heard;
    // The cast gives the three list entries one common pointer type, without which the braced list
    // would not compile.
    for (stage::Clip* c : {&p["top/inner"], &p["top"], static_cast<stage::Clip*>(&p.h.stage())})
        c->addListener(stage::EventType::Click, *c, "t", [&heard](stage::Event& e) {
            // Each entry reads "listener<target". While the event climbs, the part before the sign
            // changes and the part after it stays the same.
            heard.push_back(e.currentTarget->name() + "<" + e.target->name());
        });
    p.h.click("loader/top/inner");
    EXPECT_EQ(heard, (std::vector<std::string>{"inner<inner", "top<inner", "stage<inner"}));
    heard.clear();
    p.h.moveTo(kEdge);  // on top's art leaf, which the harness cannot aim at: it is no target
    p.h.pressAt(kEdge);
    p.h.releaseAt(kEdge);
    EXPECT_EQ(heard, (std::vector<std::string>{"top<top", "stage<top"}));
}

TEST(HitTest, ClipsUnderAPointBottomToTopWhateverTheirMouseSettings) {
    struct Case {
        const char* what;
        std::function<void(Panels&)> setup;
        Point at;
        std::vector<std::string> under;
    };
    const Case cases[] = {
        {"middle", [](Panels&) {}, kMiddle, {"bottom/art", "top/art", "top/inner/art"}},
        {"edge", [](Panels&) {}, kEdge, {"bottom/art", "top/art"}},
        {"mouse off counts",
         [](Panels& p) { p["top"].setMouseEnabled(false); },
         kMiddle,
         {"bottom/art", "top/art", "top/inner/art"}},
        {"invisible does not", [](Panels& p) { p["top"].setVisible(false); }, kMiddle, {"bottom/art"}},
        {"a clip's own drawing before its children",
         [](Panels& p) {
             // In the other rows top has no drawing of its own and is missing from the list, only
             // its art and inner's being there. Drawing on it directly adds "top" itself, ahead of
             // its children.
             p["top"].graphics().beginFill(0);
             p["top"].graphics().drawRect(0, 0, 100, 100);
         },
         kMiddle,
         {"bottom/art", "top", "top/art", "top/inner/art"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Panels p;
        c.setup(p);
        // The vectors are compared element by element, so a wrong stacking order fails just as a
        // missing or extra clip does.
        std::vector<std::string> expected, got;
        for (const auto& path : c.under) expected.push_back(support::describe(&p[path.c_str()]));
        for (stage::Clip* clip : p.h.stage().clipsUnderPoint(c.at)) got.push_back(support::describe(clip));
        EXPECT_EQ(got, expected);
    }
}

// --- the drawing layer ---

TEST(Drawing, BoundsTakeHalfTheStrokeWidth) {
    struct Case {
        const char* what;
        std::function<void(stage::Graphics&)> draw;
        stage::Rect bounds;
    };
    const Case cases[] = {
        {"filled rect",
         [](stage::Graphics& g) {
             // With no line style set there is no stroke to add, and the bounds are the rectangle
             // itself.
             g.beginFill(0xff0000);
             g.drawRect(10, 10, 100, 50);
         },
         {10, 10, 100, 50}},
        {"stroked rect",
         [](stage::Graphics& g) {
             // A stroke of 4 reaches 2 beyond each edge: 10 - 2 = 8 for the corner, 100 + 4 = 104
             // and 50 + 4 = 54 for the size.
             g.lineStyle(4, 0);
             g.drawRect(10, 10, 100, 50);
         },
         {8, 8, 104, 54}},
        {"line",
         [](stage::Graphics& g) {
             g.lineStyle(10, 0);
             g.moveTo(0, 0);
             g.lineTo(100, 0);
         },
         {-5, -5, 110, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stage::Graphics g;
        c.draw(g);
        // The bounds are optional and empty when nothing is drawn, so this must stop the test
        // before they are dereferenced.
        ASSERT_TRUE(g.bounds());
        EXPECT_EQ(*g.bounds(), c.bounds);
    }
}

TEST(Drawing, ARoundCappedLineIsHitWithinHalfItsWidthOfItsEnds) {
    Harness h;
    auto line = h.stage().makeClip();
    line->setPosition(200, 200);
    line->graphics().lineStyle(10, 0x000000);
    line->graphics().moveTo(0, 0);
    line->graphics().lineTo(100, 0);
    h.stage().addChild(line);
    struct Case {
        Point local;
        bool hit;
    };
    // The limit is a distance of 5 from the nearest point of the line. (103, 3) is about 4.24 from
    // the end and hits, (104, 4) is about 5.66 away and misses, and (-3, -3.9) is about 4.92 from
    // the start and just hits.
    const Case cases[] = {
        {{50, 4.9}, true}, {{50, 5.5}, false},  // along the line
        {{104, 0}, true},  {{106, 0}, false},   // past the end
        {{103, 3}, true},  {{104, 4}, false},   // the cap is round: its square corner is not hit
        {{-4.5, 0}, true}, {{-3, -3.9}, true}, {{-4, -4}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.local.x) + "," + std::to_string(c.local.y));
        // The clip is neither scaled nor nested, so adding its position of 200 turns a local point
        // into a stage point.
        const Point at{200 + c.local.x, 200 + c.local.y};
        EXPECT_EQ(h.stage().hitTarget(at) == line.get(), c.hit);
    }
}

TEST(Drawing, ClearLeavesNothingToSeeOrHit) {
    Harness h;
    auto c = h.stage().makeClip();
    c->graphics().beginFill(0x00ff00);
    c->graphics().drawRect(0, 0, 50, 50);
    h.stage().addChild(c);
    // The square must be hit first; otherwise the miss after clear() would prove nothing.
    ASSERT_EQ(h.stage().hitTarget({25, 25}), c.get());
    c->graphics().clear();
    EXPECT_FALSE(c->graphics().bounds());
    EXPECT_FALSE(c->bounds(h.stage()));
    // Without a drawing the clip has no bounds at all, yet its width still reads as a plain 0.
    EXPECT_EQ(c->width(), 0);
    EXPECT_EQ(h.stage().hitTarget({25, 25}), &h.stage());
}

}  // namespace
