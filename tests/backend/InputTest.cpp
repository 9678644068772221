// SDL's events through the backend's input into the stage: the pointer held captured while the
// button is down, a release outside the window, and a drag that ends when the pointer leaves the
// window or the window loses the focus.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/Input.h"
#include "stage/Stage.h"
#include "support/DragFixture.h"
#include "support/Harness.h"

namespace {

using Log = std::vector<std::string>;
using support::boundsCentre;
using support::DragFixture;

// The window shows the stage at twice its size.
stage::Point toStage(stage::Point px) { return {px.x / 2, px.y / 2}; }
int pixel(double stageCoordinate) { return static_cast<int>(stageCoordinate * 2); }

SDL_Event motion(stage::Point p) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = pixel(p.x);
    e.motion.y = pixel(p.y);
    return e;
}

SDL_Event button(Uint32 type, stage::Point p, Uint8 which = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.button = which;
    e.button.x = pixel(p.x);
    e.button.y = pixel(p.y);
    return e;
}

SDL_Event window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// The drag page driven through SDL events, with every capture request and stage release counted.
struct Driven {
    DragFixture f;
    std::vector<bool> captures;
    backend::Input input{[this](bool on) { captures.push_back(on); }};
    std::shared_ptr<int> releases = std::make_shared<int>(0);

    Driven() {
        stage::Stage& s = f.h.stage();
        s.addListener(stage::EventType::Release, s, "count", [n = releases](stage::Event&) { ++*n; });
    }
    void send(const SDL_Event& e) { input.handle(e, f.h.stage(), toStage); }
    // Presses on the item, as the harness aims, and moves the pointer by (dx, dy).
    void pickUp(const std::string& item, double dx, double dy) {
        const stage::Point at = f.h.aim(f.at(item));
        send(motion(at));
        send(button(SDL_MOUSEBUTTONDOWN, at));
        send(motion({at.x + dx, at.y + dy}));
    }
};

TEST(Input, ADragFollowsThePointerWhileTheButtonIsHeldCapturedAndEndsAtTheRelease) {
    Driven d;
    const stage::Point before = boundsCentre(d.f.at("drag0"));
    d.pickUp("drag0", 100, -50);
    EXPECT_EQ(d.captures, std::vector<bool>{true});
    EXPECT_TRUE(d.input.captured());
    const stage::Point moved = boundsCentre(d.f.at("drag0"));
    EXPECT_NEAR(moved.x, before.x + 100, 1);
    EXPECT_NEAR(moved.y, before.y - 50, 1);

    // Let go outside the window: the captured pointer still brings the release.
    d.send(button(SDL_MOUSEBUTTONUP, {-40, -30}));
    EXPECT_EQ(d.captures, (std::vector<bool>{true, false}));
    EXPECT_EQ(*d.releases, 1);
    EXPECT_EQ(d.f.page().log, (Log{"pick drag0", "drop drag0"}));
    EXPECT_EQ(d.f.h.stage().dragged(), nullptr);
}

TEST(Input, APointerLostDuringAPressOrADragEndsItAsAReleaseOnce) {
    struct Case {
        const char* what;
        Uint8 event;
        const char* pressOn;  // an item, or empty: nothing
        Log log;
    };
    const Case cases[] = {
        {"focus lost while dragging", SDL_WINDOWEVENT_FOCUS_LOST, "drag0", {"pick drag0", "drop drag0"}},
        {"pointer left while dragging", SDL_WINDOWEVENT_LEAVE, "drag1", {"pick drag1", "drop drag1"}},
        {"focus lost while the button is held on nothing", SDL_WINDOWEVENT_FOCUS_LOST, "", {}},
        // Hiding the window brings no release, and not always a lost focus.
        {"window hidden while dragging", SDL_WINDOWEVENT_HIDDEN, "drag0", {"pick drag0", "drop drag0"}},
        {"window minimised while dragging", SDL_WINDOWEVENT_MINIMIZED, "drag1", {"pick drag1", "drop drag1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Driven d;
        if (*c.pressOn) {
            d.pickUp(c.pressOn, 60, 40);
        } else {
            d.send(motion({20, 20}));
            d.send(button(SDL_MOUSEBUTTONDOWN, {20, 20}));
        }
        d.send(window(c.event));
        EXPECT_EQ(*d.releases, 1);
        EXPECT_EQ(d.f.page().log, c.log);
        EXPECT_EQ(d.f.h.stage().dragged(), nullptr);
        EXPECT_FALSE(d.input.captured());

        // The pointer comes back and the button goes up: nothing follows it, nothing is released twice.
        const stage::Point item = *c.pressOn ? boundsCentre(d.f.at(c.pressOn)) : stage::Point{};
        d.send(window(SDL_WINDOWEVENT_ENTER));
        d.send(motion({700, 600}));
        d.send(button(SDL_MOUSEBUTTONUP, {700, 600}));
        EXPECT_EQ(*d.releases, 1);
        if (*c.pressOn) {
            EXPECT_EQ(boundsCentre(d.f.at(c.pressOn)), item);
        }
        EXPECT_EQ(d.f.page().log, c.log);
    }
}

TEST(Input, LeavingTheWindowWithNothingHeldReleasesNothing) {
    Driven d;
    d.send(motion({150, 470}));
    d.send(window(SDL_WINDOWEVENT_LEAVE));
    d.send(window(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_EQ(*d.releases, 0);
    EXPECT_TRUE(d.captures.empty());
}

TEST(Input, OnlyTheLeftButtonPressesAndReleases) {
    Driven d;
    const stage::Point at = d.f.h.aim(d.f.at("drag0"));
    d.send(motion(at));
    d.send(button(SDL_MOUSEBUTTONDOWN, at, SDL_BUTTON_RIGHT));
    d.send(button(SDL_MOUSEBUTTONUP, at, SDL_BUTTON_RIGHT));
    EXPECT_TRUE(d.f.page().log.empty());
    EXPECT_EQ(*d.releases, 0);
    EXPECT_TRUE(d.captures.empty());
}

}  // namespace
