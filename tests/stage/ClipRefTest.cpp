// A kept clip reference reads as none once its clip is destroyed by a frame change or its module
// is unloaded, and as the clip while it lives, on the tree or off it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "content/ModuleWriter.h"
#include "stage/ClipRef.h"
#include "stage/Loader.h"
#include "stage/Stage.h"
#include "support/Harness.h"

namespace {

using stage::Clip;
using stage::ClipRef;

// A two-frame root: "btn" stands on frame 1 only, "keep" on both.
content::ModuleFile twoFrames() {
    content::ModuleFile m("m");
    content::Symbol& root = m.symbol("Root", {}, 2);
    // The pair is the first and last frame, so "btn" is gone on frame 2; "keep" names no range and
    // stands on both frames.
    root.instance("Box", "btn", 0, 0)["frames"] = {1, 1};
    root.instance("Box", "keep", 50, 0);
    m.symbol("Box").shape({content::rect(0, 0, 20, 20, 0x336699)});
    return m;
}

// The folder is declared before the harness because members are built in that order and the
// harness takes the folder's path. The module is written before it is loaded.
struct Page {
    support::TempAppDir app;
    support::Harness h{app.path()};
    stage::Loader* loader = nullptr;
    Clip* root = nullptr;
    Page() {
        app.write(twoFrames());
        loader = &h.load("m");
        root = loader->content();
        // Held on frame 1, the root still has its "btn" child until a case changes the frame
        // itself.
        root->stop();
    }
};

TEST(ClipRef, ReadsAsNoneOnceItsClipIsGoneAndAsTheClipWhileItLives) {
    struct Case {
        const char* what;
        const char* kept;
        // The holder is declared outside the action, so a clip put into it stays owned while the
        // reference is checked.
        std::function<void(Page&, std::shared_ptr<Clip>& holder)> act;
        bool stillThere;
    };
    const Case cases[] = {
        {"a frame change destroys it", "btn", [](Page& p, auto&) { p.root->gotoAndStop(2); }, false},
        {"it spans the new frame", "keep", [](Page& p, auto&) { p.root->gotoAndStop(2); }, true},
        {"taken off the tree but held", "btn",
         [](Page& p, auto& holder) {
             // The extra owner is taken before the removal, so leaving the tree does not destroy
             // the clip and the reference must still find it.
             holder = p.root->child("btn")->shared_from_this();
             p.root->removeChild(*holder);
         },
         true},
        {"its module unloaded, though something still holds it", "keep",
         [](Page& p, auto& holder) {
             // The clip object is kept alive here too, yet the reference must read as none:
             // unloading ends it, whoever still owns it.
             holder = p.root->child("keep")->shared_from_this();
             p.loader->unloadAndStop();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Page p;
        Clip* clip = p.root->child(c.kept);
        ASSERT_NE(clip, nullptr);
        ClipRef ref = clip;
        ASSERT_EQ(ref, clip);
        std::shared_ptr<Clip> holder;
        c.act(p, holder);
        EXPECT_EQ(static_cast<bool>(ref), c.stillThere);
        // The raw pointer may be stale by now. It is compared by address only in the cases where
        // the clip lives on, and is not followed.
        EXPECT_EQ(ref.get(), c.stillThere ? clip : nullptr);
        EXPECT_EQ(ref.lock().get(), ref.get());
    }
}

TEST(ClipRef, TakesAnotherClipOrNone) {
    Page p;
    ClipRef ref;
    EXPECT_FALSE(ref);
    ref = p.root->child("btn");
    // Assigning over a reference that is already set must replace the old clip, which is still
    // alive at this point.
    ref = p.root->child("keep");
    EXPECT_EQ(ref, p.root->child("keep"));
    EXPECT_EQ(ref, ClipRef(*p.root->child("keep")));
    ref = nullptr;
    EXPECT_EQ(ref.get(), nullptr);
    ref = p.root;
    ref.reset();
    EXPECT_FALSE(ref);
}

}  // namespace
