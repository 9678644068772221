// Frames of a symbol: first-frame setup order, what a goto keeps, removes and creates, the
// playhead, and clamping.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "stage/Loader.h"
#include "stage/Script.h"
#include "stage/Stage.h"
#include "support/Harness.h"

namespace {

using support::Harness;
using support::TempAppDir;
using Lines = std::vector<std::string>;

// A page of four placements over three frames: "stay" on all, "back" and "second" come later,
// "first" only on frame 1. In symbol order: back, stay, first, second.
content::ModuleFile pageModule() {
    content::ModuleFile m("page");
    content::Symbol& page = m.symbol("Page", "Page", 3);
    page.instance("Kid", "back", 0, 0)["frames"] = {2, 3};
    page.instance("Kid", "stay", 5, 6);
    page.instance("Kid", "first", 1, 0)["frames"] = {1, 1};
    page.instance("Kid", "second", 2, 0)["frames"] = {2, 2};
    m.symbol("Kid", "Kid").shape({content::rect(0, 0, 10, 10, 0x00ff00)});
    return m;
}

std::string namedChildren(const stage::Clip& c) {
    std::string out;
    for (const auto& k : c.children())
        if (!k->name().empty()) out += (out.empty() ? "" : " ") + k->name();
    return out;
}

// Logs each frame script as "name@x,y fN [named children it sees]". Pages stop where they are.
class Recorder : public stage::Script {
public:
    explicit Recorder(Lines& log) : log_(&log) {}
    void onFrame(int frame) override {
        clip().stop();
        std::ostringstream line;
        line << (clip().name().empty() ? "page" : clip().name()) << '@' << clip().x() << ',' << clip().y() << " f"
             << frame << " [" << namedChildren(clip()) << ']';
        log_->push_back(line.str());
    }

private:
    Lines* log_;
};

struct PageFixture {
    TempAppDir app;
    Lines log;
    Harness h{app.path()};
    stage::Clip* page = nullptr;

    PageFixture() {
        app.write(pageModule());
        for (const char* cls : {"Page", "Kid"})
            h.stage().classes().add("page", cls, [this] { return std::make_unique<Recorder>(log); });
        page = h.load("page").content();
    }
};

TEST(Frames, ChildrenAreFullySetUpBeforeTheParentsFirstFrameScript) {
    PageFixture f;
    ASSERT_NE(f.page, nullptr);
    EXPECT_EQ(f.log, (Lines{"stay@5,6 f1 []", "first@1,0 f1 []", "page@0,0 f1 [stay first]"}));
}

TEST(Frames, GotoKeepsSpanningChildrenRemovesAndCreatesOthersAndRunsTheFrameScript) {
    PageFixture f;
    ASSERT_NE(f.page, nullptr);
    stage::Clip* stay = f.page->child("stay");
    ASSERT_NE(stay, nullptr);
    stay->setX(77);
    stay->setAlpha(0.5);
    // A child added from code under everything placed.
    auto fromCode = f.h.stage().makeClip();
    fromCode->setName("code");
    f.page->addChildAt(fromCode, 0);
    f.log.clear();

    struct Step {
        int frame;
        Lines log;  // scripts that ran during the goto, in order
        std::string children;
    };
    const Step steps[] = {
        {2, {"back@0,0 f1 []", "second@2,0 f1 []", "page@0,0 f2 [code back stay second]"}, "code back stay second"},
        {3, {"page@0,0 f3 [code back stay]"}, "code back stay"},
        {1, {"first@1,0 f1 []", "page@0,0 f1 [code stay first]"}, "code stay first"},
        {2, {"back@0,0 f1 []", "second@2,0 f1 []", "page@0,0 f2 [code back stay second]"}, "code back stay second"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE("gotoAndStop(" + std::to_string(s.frame) + ")");
        f.page->gotoAndStop(s.frame);
        EXPECT_EQ(f.log, s.log);
        f.log.clear();
        EXPECT_EQ(f.page->currentFrame(), s.frame);
        EXPECT_EQ(namedChildren(*f.page), s.children);
        EXPECT_EQ(f.page->child("stay"), stay);
        EXPECT_EQ(stay->x(), 77);
        EXPECT_EQ(stay->alpha(), 0.5);
        EXPECT_EQ(f.page->childAt(0), fromCode.get());
    }
}

// A clip of three empty frames.
content::ModuleFile reelModule() {
    content::ModuleFile m("reel");
    m.symbol("Reel", {}, 3);
    return m;
}

TEST(Frames, APlayingClipAdvancesOneFramePerTickAndLoops) {
    TempAppDir app;
    app.write(reelModule());
    Harness h(app.path());
    stage::Clip* loaded = h.load("reel").content();
    ASSERT_NE(loaded, nullptr);
    auto made = h.stage().create(*loaded, "Reel");
    h.stage().addChild(made);

    // Both show frame 1 first: a clip made during a tick does not skip it.
    EXPECT_EQ(loaded->currentFrame(), 1);
    EXPECT_EQ(made->currentFrame(), 1);
    std::vector<int> seenLoaded, seenMade;
    for (int i = 0; i < 4; ++i) {
        h.tick();
        seenLoaded.push_back(loaded->currentFrame());
        seenMade.push_back(made->currentFrame());
    }
    EXPECT_EQ(seenLoaded, (std::vector<int>{2, 3, 1, 2}));
    EXPECT_EQ(seenMade, (std::vector<int>{2, 3, 1, 2}));

    // Taken off the stage during a tick: it stops moving on.
    h.stage().tweens().delayedCall(*made, 0, [&] { h.stage().removeChild(*made); });
    h.tick(2);
    EXPECT_EQ(made->parent(), nullptr);
    EXPECT_EQ(made->currentFrame(), 2);
}

TEST(Frames, GotoAndStopClampsAndStops) {
    TempAppDir app;
    app.write(reelModule());
    Harness h(app.path());
    stage::Clip* reel = h.load("reel").content();
    ASSERT_NE(reel, nullptr);
    const std::pair<int, int> cases[] = {{0, 1}, {-5, 1}, {2, 2}, {3, 3}, {99, 3}};
    for (auto [asked, shown] : cases) {
        SCOPED_TRACE(asked);
        reel->gotoAndPlay(2);
        reel->gotoAndStop(asked);
        h.tick(2);
        EXPECT_EQ(reel->currentFrame(), shown);
        EXPECT_FALSE(reel->playing());
    }
}

}  // namespace
