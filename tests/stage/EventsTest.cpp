// Listeners keyed by type, owner and name; press, release and click through real hit testing;
// roll over and out; the cursor.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "stage/Stage.h"
#include "support/Harness.h"

namespace {

using stage::Event;
using stage::EventType;
using stage::Point;
using support::Harness;
using Lines = std::vector<std::string>;

// The rectangle starts at the clip's own origin, so x and y are its top left corner in the parent.
// A box added later lies over its earlier siblings, which the cursor test relies on.
stage::ClipPtr box(Harness& h, stage::Clip& parent, const std::string& name, double x, double y, double w, double hgt) {
    auto c = h.stage().makeClip();
    c->setName(name);
    c->setPosition(x, y);
    c->graphics().beginFill(0x3366cc);
    c->graphics().drawRect(0, 0, w, hgt);
    parent.addChild(c);
    return c;
}

const char* typeName(EventType t) {
    switch (t) {
    case EventType::Press:
        return "Press";
    case EventType::Release:
        return "Release";
    case EventType::Click:
        return "Click";
    case EventType::RollOver:
        return "RollOver";
    case EventType::RollOut:
        return "RollOut";
    default:
        return "other";
    }
}

// Records "Type target on currentTarget" for each event heard on the watched clips.
void watch(Lines& log, stage::Clip& on, std::initializer_list<EventType> types) {
    // The clip is its own owner and the name is the same for all types, so the type alone keeps
    // these listeners apart; watching one clip twice for one type would not log twice. The log is
    // held by reference and must outlive the events, while the type is copied because the loop
    // variable changes.
    for (EventType t : types)
        on.addListener(t, on, "log", [&log, t](Event& e) {
            log.push_back(std::string(typeName(t)) + " " + e.target->name() + " on " + e.currentTarget->name());
        });
}

// --- listeners ---

TEST(Listeners, OneListenerPerTypeOwnerAndName) {
    // The owner is an index into the two owner clips made for the row, so two registrations can
    // share an owner or differ in it.
    struct Reg {
        EventType type;
        int owner;
        const char* name;
    };
    struct Case {
        const char* what;
        std::vector<Reg> regs;
        int runs;  // registration i adds 10^i when it runs
    };
    const Case cases[] = {
        {"same name twice: the first stays", {{EventType::Click, 0, "h"}, {EventType::Click, 0, "h"}}, 1},
        {"two names", {{EventType::Click, 0, "h"}, {EventType::Click, 0, "g"}}, 11},
        {"one name, two owners", {{EventType::Click, 0, "h"}, {EventType::Click, 1, "h"}}, 11},
        {"one name, two types", {{EventType::Click, 0, "h"}, {EventType::Press, 0, "h"}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        auto on = h.stage().makeClip();
        // Both owners are held until the row ends, because a listener whose owner has died does
        // not run and would spoil the sum.
        stage::ClipPtr owners[] = {h.stage().makeClip(), h.stage().makeClip()};
        int runs = 0, weight = 1;
        for (const Reg& r : c.regs) {
            // The weight is copied at registration and the sum is shared, so the total tells which
            // listeners ran. For the repeated name, 1 means the first stayed, 10 would mean the
            // second replaced it, and 11 that both were kept.
            on->addListener(r.type, *owners[r.owner], r.name, [&runs, weight](Event&) { runs += weight; });
            weight *= 10;
        }
        // Only a Click is sent, so in the row with two types the Press listener, worth 10, stays
        // silent and the sum is 1.
        Event e{EventType::Click};
        on->notify(e);
        EXPECT_EQ(runs, c.runs);
    }
}

TEST(Listeners, RemovingAndAsking) {
    Harness h;
    auto on = h.stage().makeClip();
    auto owner = h.stage().makeClip();
    auto other = h.stage().makeClip();
    Lines ran;
    auto add = [&](const char* name) {
        on->addListener(EventType::Click, *owner, name, [&ran, name](Event&) { ran.push_back(name); });
    };
    add("h");
    add("g");
    on->removeListener(EventType::Click, *owner, "h");
    // Removal must match type, owner and name together; this call and the next each get one of the
    // three wrong, and "g" has to survive both.
    on->removeListener(EventType::Click, *other, "g");  // not its listener: stays
    on->removeListener(EventType::Press, *owner, "g");  // other type: stays
    EXPECT_FALSE(on->hasListener(EventType::Click, "h"));
    EXPECT_TRUE(on->hasListener(EventType::Click, "g"));
    // Without a name the question is whether the type has any listener at all; the failed removal
    // above must not have left an entry for Press.
    EXPECT_FALSE(on->hasListener(EventType::Press));
    Event e{EventType::Click};
    on->notify(e);
    EXPECT_EQ(ran, Lines{"g"});

    add("h");  // a removed name can be registered again
    ran.clear();
    on->notify(e);
    // A name registered again goes to the end of the order and does not get its old place back, so
    // "h" now runs after "g".
    EXPECT_EQ(ran, (Lines{"g", "h"}));
}

TEST(Listeners, AListenerWhoseOwnerIsGoneDoesNotRun) {
    Harness h;
    auto on = h.stage().makeClip();
    auto owner = h.stage().makeClip();
    int runs = 0;
    on->addListener(EventType::Click, *owner, "h", [&runs](Event&) { ++runs; });
    // The clip was never given a parent, so this was the last pointer to it. A registration
    // therefore must not keep its owner alive, and must notice that the owner has gone.
    owner.reset();
    Event e{EventType::Click};
    on->notify(e);
    EXPECT_EQ(runs, 0);
    // Asking has to agree with dispatching: a registration with a dead owner counts as absent,
    // both by name and by type.
    EXPECT_FALSE(on->hasListener(EventType::Click, "h"));
    EXPECT_FALSE(on->hasListener(EventType::Click));
}

TEST(Listeners, ChangesMadeDuringADispatch) {
    struct Case {
        const char* what;
        // This runs inside listener "a", while the dispatch is still going through the listeners,
        // on both dispatches.
        std::function<void(stage::Clip& on, stage::Clip& owner, Lines& ran)> duringA;
        Lines first, second;  // who ran on the first and on the second dispatch
    };
    auto remove = [](const char* name) {
        // Removing "a" from within itself must not make the dispatch skip "b", and removing "c"
        // must take effect at once although its turn was still to come.
        return
            [name](stage::Clip& on, stage::Clip& owner, Lines&) { on.removeListener(EventType::Click, owner, name); };
    };
    const Case cases[] = {
        {"a removes itself", remove("a"), {"a", "b", "c"}, {"b", "c"}},
        {"a removes a later one", remove("c"), {"a", "b"}, {"a", "b"}},
        {"a adds one: it waits for the next event",
         [](stage::Clip& on, stage::Clip& owner, Lines& ran) {
             // On the second dispatch "a" tries to add "d" again, but the key is taken and the
             // first one stays, so "d" is heard once there and not twice.
             on.addListener(EventType::Click, owner, "d", [&ran](Event&) { ran.push_back("d"); });
         },
         {"a", "b", "c"},
         {"a", "b", "c", "d"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        auto on = h.stage().makeClip();
        auto owner = h.stage().makeClip();
        Lines ran;
        // "a" is registered before "b" and "c", so its change happens while both are still waiting
        // for their turn.
        on->addListener(EventType::Click, *owner, "a", [&](Event&) {
            ran.push_back("a");
            c.duringA(*on, *owner, ran);
        });
        for (const char* name : {"b", "c"})
            on->addListener(EventType::Click, *owner, name, [&ran, name](Event&) { ran.push_back(name); });
        Event e{EventType::Click};
        on->notify(e);
        EXPECT_EQ(ran, c.first);
        ran.clear();
        on->notify(e);
        EXPECT_EQ(ran, c.second);
    }
}

// --- press, release, click ---

TEST(Pointer, ClickNeedsPressAndReleaseOnOneTargetAndTheStageHearsEveryRelease) {
    // This lies outside both boxes, which cover x 0 to 100 and 200 to 300 with y 0 to 100, so the
    // stage itself becomes the target.
    const Point nowhere{900, 700};
    struct Case {
        const char* what;
        const char* pressOn;  // "a", "b" or nullptr for empty stage
        const char* releaseOn;
        Lines heard;
    };
    const Case cases[] = {
        {"on a",
         "a",
         "a",
         {"Press a on a", "Press a on stage", "Release a on a", "Release a on stage", "Click a on a",
          "Click a on stage"}},
        {"press a, release b", "a", "b", {"Press a on a", "Press a on stage", "Release b on b", "Release b on stage"}},
        {"press a, release far away", "a", nullptr, {"Press a on a", "Press a on stage", "Release stage on stage"}},
        {"press far away, release on a",
         nullptr,
         "a",
         {"Press stage on stage", "Release a on a", "Release a on stage"}},
        {"far away both", nullptr, nullptr, {"Press stage on stage", "Release stage on stage", "Click stage on stage"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        auto a = box(h, h.stage(), "a", 0, 0, 100, 100);
        auto b = box(h, h.stage(), "b", 200, 0, 100, 100);
        Lines log;
        // The casts give the list one element type. The stage is watched as well, so each event on
        // a box shows up twice, first on the box and then on the stage it bubbles to.
        for (stage::Clip* on : {static_cast<stage::Clip*>(a.get()), static_cast<stage::Clip*>(b.get()),
                                static_cast<stage::Clip*>(&h.stage())})
            watch(log, *on, {EventType::Press, EventType::Release, EventType::Click});
        auto at = [&](const char* name) { return name ? h.aim(h.find(name)) : nowhere; };
        const Point down = at(c.pressOn), up = at(c.releaseOn);
        // The pointer is moved before the press and again before the release, as a real mouse
        // would be. The release goes to whatever lies under it then, not to the clip that was
        // pressed.
        h.moveTo(down);
        h.pressAt(down);
        h.moveTo(up);
        h.releaseAt(up);
        // The order counts: Click comes after Release has reached the stage, and does not come at
        // all when the two targets differ.
        EXPECT_EQ(log, c.heard);
    }
}

TEST(Pointer, RollOverAndOutFollowTheClipsEnteredAndLeft) {
    Harness h;
    auto a = box(h, h.stage(), "a", 0, 0, 100, 100);
    auto kid = box(h, *a, "kid", 50, 50, 20, 20);
    auto b = box(h, h.stage(), "b", 200, 0, 100, 100);
    Lines log;
    // The stage is not watched here. Since "kid" lies inside "a", a roll event that bubbled would
    // add a line such as "RollOver kid on a", and the exact comparison would catch it.
    for (stage::Clip* on : {a.get(), kid.get(), b.get()}) watch(log, *on, {EventType::RollOver, EventType::RollOut});
    struct Move {
        Point to;
        Lines heard;
    };
    // The rows are one continuous path and each starts where the last ended, so their order
    // matters. Going from "a" into its child is not leaving "a", so no RollOut is heard; jumping
    // from the child to "b" leaves the inner clip first, then "a", and only then enters "b".
    const Move moves[] = {
        {{10, 10}, {"RollOver a on a"}},     {{20, 10}, {}},
        {{60, 60}, {"RollOver kid on kid"}}, {{10, 10}, {"RollOut kid on kid"}},
        {{60, 60}, {"RollOver kid on kid"}}, {{250, 50}, {"RollOut kid on kid", "RollOut a on a", "RollOver b on b"}},
        {{900, 700}, {"RollOut b on b"}},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(std::to_string(m.to.x) + "," + std::to_string(m.to.y));
        h.moveTo(m.to);
        EXPECT_EQ(log, m.heard);
        // Cleared after each move so that a row lists only what its own move caused.
        log.clear();
    }
}

TEST(Pointer, TheHandShowsOnlyOverAHandCursorClipThatTakesTheMouse) {
    Harness h;
    auto btn = box(h, h.stage(), "btn", 0, 0, 200, 100);
    btn->setHandCursor(true);
    auto art = box(h, *btn, "art", 0, 0, 40, 40);
    // This makes the art a leaf that is no target itself, so a point on it counts as the button.
    art->setInteractive(false);
    auto icon = box(h, *btn, "icon", 50, 0, 40, 40);            // takes the mouse itself, no hand of its own
    auto cover = box(h, h.stage(), "cover", 150, 0, 50, 50);    // a plain clip over the button's corner
    auto glass = box(h, h.stage(), "glass", 100, 50, 200, 50);  // hand cursor but mouse input off
    glass->setHandCursor(true);
    glass->setMouseEnabled(false);
    auto plain = box(h, h.stage(), "plain", 400, 0, 100, 100);

    struct Case {
        const char* what;
        Point at;
        stage::Cursor cursor;
    };
    // The point 120,70 lies on both the glass (x 100 to 300, y 50 to 100) and the button (x 0 to
    // 200), and the glass lets it through to the button. At 250,70 the button has ended, so the
    // glass's own hand setting must not show.
    const Case cases[] = {
        {"button's own art", {120, 30}, stage::Cursor::Hand},
        {"art leaf of the button", {20, 20}, stage::Cursor::Hand},
        {"child clip of the button", {70, 20}, stage::Cursor::Hand},
        {"plain clip over the button", {170, 20}, stage::Cursor::Arrow},
        {"mouse-off hand clip over the button", {120, 70}, stage::Cursor::Hand},
        {"mouse-off hand clip over nothing", {250, 70}, stage::Cursor::Arrow},
        {"plain clip", {450, 50}, stage::Cursor::Arrow},
        {"empty stage", {900, 700}, stage::Cursor::Arrow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(h.stage().cursorAt(c.at), c.cursor);
    }
    // Mouse input off: no hand over its art, nor over a child that takes the mouse itself.
    btn->setMouseEnabled(false);
    EXPECT_EQ(h.stage().cursorAt({120, 30}), stage::Cursor::Arrow);
    // The icon is still the target although its parent takes no mouse, so the arrow below comes
    // from the button: a parent's hand counts for its children only while that parent's mouse
    // input is on.
    EXPECT_EQ(h.stage().hitTarget({70, 20}), icon.get());
    EXPECT_EQ(h.stage().cursorAt({70, 20}), stage::Cursor::Arrow);
}

}  // namespace
