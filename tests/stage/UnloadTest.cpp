// Unload-and-stop ends everything of the unloaded module and of the modules loaded inside it, and
// nothing of any other module.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "stage/Loader.h"
#include "stage/Sound.h"
#include "stage/Stage.h"
#include "support/Harness.h"

namespace {

using stage::Clip;
using stage::Event;
using stage::EventType;
using support::Harness;
using support::TempAppDir;

// A page with a looping animation and a box to tween.
content::ModuleFile pageModule(const std::string& path) {
    content::ModuleFile m(path);
    content::Symbol& root = m.symbol("Root");
    root.instance("Anim", "anim", 0, 0);
    root.shape({content::rect(0, 0, 20, 20, 0x00ff00)}, 0, 0, "box");
    // Artwork on a symbol of its own gives the animation frames to step through independently of
    // the page, and makes "Anim" available to create() as a popup.
    m.symbol("Anim", {}, 4).shape({content::rect(0, 0, 10, 10, 0xff0000)});
    return m;
}

// Everything a page keeps going: a sound, a tween, a delayed call, a per-frame listener, a stage
// listener and an animation, with what each has done so far.
struct Activity {
    // Holds the clips, as a page's code may, so that they outlive the unload.
    Activity(Harness& h, Clip& root) : page(root.shared_from_this()) {
        stage::Stage& s = h.stage();
        anim = root.child("anim")->shared_from_this();
        box = root.child("box")->shared_from_this();
        channel = s.loadSound(root, "sounds/voice.mp3")->play();
        // Four seconds outlast the ticks the tests run before they look, so the box is still on
        // its way when the module is unloaded.
        s.tweens().add(*root.child("box"), {.x = 600}, 4, "linear");
        // Each listener and call captures its counter by value, as a shared pointer, and not the
        // Activity, so one that fired late would still count in valid memory.
        s.tweens().delayedCall(root, 0.5, [n = delayedRan] { ++*n; });
        root.addListener(EventType::EnterFrame, root, "frame", [n = frames](Event&) { ++*n; });
        // The stage sends this event but the page owns the listener, so it has to go with the page
        // although the stage lives on.
        s.addListener(EventType::Release, root, "release", [n = releases](Event&) { ++*n; });
    }
    std::shared_ptr<Clip> page, anim, box;
    std::shared_ptr<stage::SoundChannel> channel;
    // These initialisers run before the constructor body, so the lambdas made there capture
    // counters that exist.
    std::shared_ptr<int> delayedRan = std::make_shared<int>(0), frames = std::make_shared<int>(0),
                         releases = std::make_shared<int>(0);
};

// Copies the values at one moment, since the Activity itself goes on changing with the ticks that
// follow.
struct Snapshot {
    explicit Snapshot(const Activity& a)
        : boxX(a.box->x()), frame(a.anim->currentFrame()), frames(*a.frames), releases(*a.releases) {}
    double boxX;
    int frame, frames, releases;
};

// Module "a" shows module "a/inner" through a loader of its own; module "b" is its sibling.
class UnloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* m : {"a/page", "a/inner", "b/page"}) app.write(pageModule(m));
        for (const char* s : {"a/sounds/voice.mp3", "b/sounds/voice.mp3"}) app.copy("tone.mp3", s);
        loaderA = &h.load("a/page");
        loaderB = &h.load("b/page");
        ASSERT_TRUE(loaderA->content() && loaderB->content());
        // The new loader is made for page "a" and put inside its content before it loads, which is
        // what makes "a/inner" a nested module and not another sibling.
        auto nested = h.stage().makeLoader(*loaderA->content());
        loaderA->content()->addChild(nested);
        nested->load("a/inner");
        // The nested load needs ticks to finish, so its content is read only after them.
        h.tick(3);
        ASSERT_NE(nested->content(), nullptr);
        // Held weakly, so that the fixture does not keep the nested page alive past an unload.
        inner = nested->content()->weak_from_this();
    }

    TempAppDir app;
    Harness h{app.path()};
    stage::Loader* loaderA = nullptr;
    stage::Loader* loaderB = nullptr;
    std::weak_ptr<Clip> inner;
};

TEST_F(UnloadTest, EndsEverythingOfTheModuleAndOfModulesNestedInItButNotOfASibling) {
    Activity outer(h, *loaderA->content()), nested(h, *inner.lock()), sibling(h, *loaderB->content());
    // Both arrays keep the order outer, nested, sibling, which the snapshots below follow, so
    // before[i] matches ended[i] and before[2] is the sibling.
    const Activity* ended[] = {&outer, &nested};
    const Activity* all[] = {&outer, &nested, &sibling};
    h.tick(10);
    // "a/voice" appears twice because "a/page" and "a/inner" share the folder "a", and a sound
    // path starts at the module's folder.
    EXPECT_EQ(h.playing(),
              (std::vector<std::string>{"a/sounds/voice.mp3", "a/sounds/voice.mp3", "b/sounds/voice.mp3"}));
    h.releaseAt({900, 700});
    // Confirms that everything is really under way first. Without this, the checks after the
    // unload would pass for a page that never did anything.
    for (const Activity* a : all) {
        ASSERT_NE(a->channel, nullptr);
        EXPECT_GT(a->box->x(), 0);
        EXPECT_GT(*a->frames, 0);
        EXPECT_EQ(*a->releases, 1);
        EXPECT_TRUE(a->anim->playing());
    }

    loaderA->unloadAndStop();
    EXPECT_EQ(h.playing(), std::vector<std::string>{"b/sounds/voice.mp3"});
    EXPECT_EQ(loaderA->content(), nullptr);
    EXPECT_EQ(loaderA->numChildren(), 0u);
    // Taken after the unload and before any tick, so each difference found later comes from
    // something that went on running.
    const Snapshot before[] = {Snapshot(outer), Snapshot(nested), Snapshot(sibling)};
    // Long enough for the sibling's half-second call to run. The count is not a multiple of four
    // either: a four-frame loop that steps once a tick ends one frame on from where it was (41 =
    // 10 * 4 + 1), so the check for a changed frame can succeed.
    h.tick(41);
    h.releaseAt({900, 700});

    for (std::size_t i = 0; i < std::size(ended); ++i) {
        SCOPED_TRACE(i == 0 ? "unloaded module" : "module nested in it");
        const Activity& a = *ended[i];
        EXPECT_FALSE(a.channel->playing());
        EXPECT_EQ(a.box->x(), before[i].boxX) << "tween still moves";
        EXPECT_EQ(*a.delayedRan, 0);
        EXPECT_EQ(*a.frames, before[i].frames) << "per-frame listener still called";
        EXPECT_EQ(*a.releases, before[i].releases) << "stage listener still reached";
        EXPECT_FALSE(a.anim->playing());
        EXPECT_EQ(a.anim->currentFrame(), before[i].frame);
        // The Activity still holds the page, so the clip exists, but it is no longer part of the
        // stage.
        EXPECT_FALSE(a.page->onStage());
    }

    SCOPED_TRACE("sibling module");
    EXPECT_TRUE(sibling.channel->playing());
    EXPECT_GT(sibling.box->x(), before[2].boxX);
    EXPECT_EQ(*sibling.delayedRan, 1);
    EXPECT_EQ(*sibling.frames, before[2].frames + 41);
    // One release came before the unload and one after it, and the sibling hears both.
    EXPECT_EQ(*sibling.releases, 2);
    EXPECT_TRUE(sibling.anim->playing());
    EXPECT_NE(sibling.anim->currentFrame(), before[2].frame);
}

TEST_F(UnloadTest, ClipsTheModulesCodeShowedOutsideItsContentGoWithIt) {
    // Each page puts an animation of its own library straight on the stage, as a popup, and one
    // into the sibling's page.
    std::vector<std::shared_ptr<Clip>> ended;
    for (Clip* owner : {loaderA->content(), inner.lock().get()}) {
        // Two owners and two parents make four popups. The cast gives both entries of the list the
        // same pointer type, which a braced list in a for loop needs.
        for (Clip* parent : {static_cast<Clip*>(&h.stage()), loaderB->content()}) {
            auto popup = h.stage().create(*owner, "Anim");
            ASSERT_NE(popup, nullptr);
            popup->setPosition(500, 400);
            parent->addChild(popup);
            ended.push_back(popup);
        }
    }
    // The counterpart: made from the library of "b" and shown on the stage as well, so cleaning up
    // by place instead of by owning module would remove it too.
    auto kept = h.stage().create(*loaderB->content(), "Anim");
    h.stage().addChild(kept);
    h.tick(2);
    // The popups have to be playing now, or finding them stopped after the unload would prove
    // nothing.
    ASSERT_TRUE(ended[0]->playing());

    loaderA->unloadAndStop();
    h.tick(3);
    for (const auto& c : ended) {
        // A popup in the sibling's page must be detached as well, even though its parent was not
        // unloaded.
        EXPECT_EQ(c->parent(), nullptr);
        EXPECT_FALSE(c->playing());
    }
    // The point lies within the 10 by 10 box placed at 500, 400, so the stage is hit only if no
    // popup is left there.
    EXPECT_EQ(h.stage().hitTarget({505, 405}), &h.stage()) << "a popup of the unloaded module still takes the mouse";
    EXPECT_TRUE(kept->onStage());
    EXPECT_TRUE(kept->playing());
    EXPECT_TRUE(loaderB->content()->onStage());
}

TEST_F(UnloadTest, NothingOfTheUnloadedModuleFinishesOrStartsLater) {
    // Keeps the page alive as its own code might, so everything below is asked for by a clip that
    // still exists but whose module has been unloaded.
    const auto keep = loaderA->content()->shared_from_this();
    Clip& page = *keep;
    auto ran = std::make_shared<int>(0);
    auto count = [ran](Event&) { ++*ran; };
    // Under way at the unload: a sound still decoding and a module still loading.
    h.audio().setDecodeTicks(10);
    auto sound = h.stage().loadSound(page, "sounds/voice.mp3");
    sound->addListener(EventType::Complete, page, "decoded", count);
    // Small chunks stretch the load over many ticks, so the single tick below leaves it
    // unfinished, as it leaves the decoding that takes ten.
    h.stage().setLoadChunk(16);
    auto loading = h.stage().makeLoader(page);
    page.addChild(loading);
    loading->load("a/inner");
    // The stage owns this listener and survives the unload, so silence here means that the load
    // itself was dropped and not just its listener.
    loading->addListener(EventType::Complete, h.stage(), "loaded", count);
    h.tick();
    loaderA->unloadAndStop();

    // From here on the unloaded page starts new work of each kind. The calls are accepted without
    // an error, but none of them may have an effect.
    h.stage().tweens().delayedCall(page, 0, [ran] { ++*ran; });
    h.stage().tweens().add(*page.child("box"), {.x = 50}, 0.1, "linear");
    page.addListener(EventType::EnterFrame, page, "frame", count);
    auto channel = sound->play();
    auto late = h.stage().makeLoader(page);
    late->load("b/page");
    h.tick(200);
    EXPECT_EQ(*ran, 0);
    EXPECT_EQ(page.child("box")->x(), 0);
    // play() still gives a channel, a silent one, so late page code that uses the result does not
    // meet a null pointer.
    ASSERT_NE(channel, nullptr);
    EXPECT_FALSE(channel->playing());
    EXPECT_TRUE(h.playing().empty());
    EXPECT_EQ(loading->content(), nullptr);
    // Module "b/page" can be loaded, as SetUp shows, so what keeps this loader empty is the
    // unloaded page it was made for.
    EXPECT_EQ(late->content(), nullptr);
}

}  // namespace
