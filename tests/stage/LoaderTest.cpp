// Loading a module through a loader: progress across ticks, completion once the root's first-frame
// code ran, content under the loader, refusal of bad paths and files, and paths through loaders.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "stage/Loader.h"
#include "stage/Module.h"
#include "stage/Script.h"
#include "stage/Sound.h"
#include "stage/Stage.h"
#include "support/Harness.h"

namespace {

using stage::Event;
using stage::EventType;
using support::Harness;
using support::TempAppDir;

// A root with a named panel holding a button, each with its own class, padded with artwork so
// that the file spans several small chunks.
content::ModuleFile pageModule(const std::string& path) {
    content::ModuleFile m(path);
    // The second argument is the class name that a script is registered under. Root and Panel have
    // one and Btn has none, so a log kept by LogScript holds no entry for the button.
    content::Symbol& root = m.symbol("Root", "Root", 2);
    root.shape({content::rect(0, 0, 1024, 768, 0x336699)}, 0, 0, "background");
    root.instance("Panel", "panel", 100, 100);
    content::Symbol& panel = m.symbol("Panel", "Panel");
    panel.shape({content::rect(0, 0, 300, 200, 0xffffff)});
    panel.instance("Btn", "btn", 20, 20);
    m.symbol("Btn").shape({content::roundRect(0, 0, 100, 40, 8, 0xffcc00)});
    return m;
}

// An empty root, of a class or of none.
content::ModuleFile emptyModule(const std::string& path, const std::string& className = {}) {
    content::ModuleFile m(path);
    m.symbol("Root", className);
    return m;
}

// Appends "<tag>:<frame>" to a log for every frame its clip enters.
class LogScript : public stage::Script {
public:
    // The log is held by reference, so it must stay alive for as long as the stage can still tick
    // the clip.
    LogScript(std::vector<std::string>& log, std::string tag) : log_(log), tag_(std::move(tag)) {}
    void onFrame(int frame) override { log_.push_back(tag_ + ":" + std::to_string(frame)); }

private:
    std::vector<std::string>& log_;
    std::string tag_;
};

struct Progress {
    std::uint64_t tick, loaded, total;
};

// A loader of the stage's with its progress and completions recorded.
struct WatchedLoader {
    // Both listeners capture this, so a WatchedLoader must stay where it was built and outlive the
    // last tick that can raise an event. The name set here is what paths such as loader/panel
    // start from.
    explicit WatchedLoader(stage::Stage& s) : loader(s.makeLoader(s)) {
        loader->setName("loader");
        loader->addListener(EventType::Progress, s, "progress", [this, &s](Event& e) {
            progress.push_back({s.ticks(), e.bytesLoaded, e.bytesTotal});
        });
        loader->addListener(EventType::Complete, s, "complete",
                            [this, &s](Event&) { completions.push_back(s.ticks()); });
    }
    // This share keeps the loader alive even while it is on no stage, as in the off-stage test
    // below.
    std::shared_ptr<stage::Loader> loader;
    std::vector<Progress> progress;
    std::vector<std::uint64_t> completions;  // the tick of each
};

TEST(Loader, ReportsProgressEachTickUpToTheTotalThenCompletes) {
    TempAppDir app;
    app.write(pageModule("m"));
    const auto size = std::filesystem::file_size(app.path() / "m.json");
    Harness h(app.path());
    h.stage().setLoadChunk(64);
    WatchedLoader w(h.stage());
    h.stage().addChild(w.loader);
    w.loader->load("m");
    h.tick(40);

    // Rounds up, so that a partial last chunk counts: 130 bytes in chunks of 64 give (130 + 63) /
    // 64 = 3. At one chunk a tick the 40 ticks above read at most 2560 bytes, so a larger page
    // would need more ticks.
    const std::size_t chunks = (size + 63) / 64;
    ASSERT_EQ(w.progress.size(), chunks);
    for (std::size_t i = 0; i < w.progress.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(w.progress[i].total, size);
        EXPECT_EQ(w.progress[i].loaded, std::min<std::uint64_t>(64 * (i + 1), size));
        if (i > 0) {
            EXPECT_EQ(w.progress[i].tick, w.progress[i - 1].tick + 1);  // one chunk a tick
        }
    }
    EXPECT_EQ(w.completions, std::vector<std::uint64_t>{w.progress.back().tick});
    EXPECT_EQ(w.loader->bytesLoaded(), size);
    EXPECT_EQ(w.loader->bytesTotal(), size);
    ASSERT_NE(w.loader->content(), nullptr);
}

TEST(Loader, AnEmptyFileReportsATotalOfZeroAndNeverCompletes) {
    TempAppDir app;
    app.write("empty.json", "");
    Harness h(app.path());
    WatchedLoader w(h.stage());
    h.stage().addChild(w.loader);
    w.loader->load("empty");
    h.tick(30);
    // An empty file still raises one event, with 0 of 0 bytes, so a listener that works out a
    // percentage has to cope with a total of zero. The 30 ticks leave time for a late Complete to
    // show up.
    ASSERT_EQ(w.progress.size(), 1u);
    EXPECT_EQ(w.progress[0].loaded, 0u);
    EXPECT_EQ(w.progress[0].total, 0u);
    EXPECT_TRUE(w.completions.empty());
    EXPECT_EQ(w.loader->content(), nullptr);
    EXPECT_EQ(w.loader->numChildren(), 0u);
}

TEST(Loader, CompletesAfterTheRootAndItsChildrenRanTheirFirstFrame) {
    TempAppDir app;
    app.write(pageModule("m"));
    Harness h(app.path());
    std::vector<std::string> log;
    h.stage().classes().add("m", "Root", [&] { return std::make_unique<LogScript>(log, "root"); });
    h.stage().classes().add("m", "Panel", [&] { return std::make_unique<LogScript>(log, "panel"); });
    // Small chunks spread the read over several ticks. The page is longer than two chunks, 128
    // bytes, so it is still incomplete after the first two ticks, when the log has to be empty.
    h.stage().setLoadChunk(64);

    WatchedLoader w(h.stage());
    h.stage().addChild(w.loader);
    std::vector<std::string> atCompletion;
    stage::Clip* contentAtCompletion = nullptr;
    bool childOfLoader = false;
    // The snapshot is taken inside the event, because the remaining ticks may add to the log and a
    // check after them could not tell what had run before Complete.
    w.loader->addListener(EventType::Complete, h.stage(), "check", [&](Event&) {
        atCompletion = log;
        contentAtCompletion = w.loader->content();
        childOfLoader = contentAtCompletion && contentAtCompletion->parent() == w.loader.get();
    });
    w.loader->load("m");
    h.tick(2);
    EXPECT_TRUE(log.empty()) << "code ran before the file was read";
    h.tick(40);

    // The panel's first-frame code runs before that of the root holding it, and both have run by
    // the time Complete is raised.
    EXPECT_EQ(atCompletion, (std::vector<std::string>{"panel:1", "root:1"}));
    ASSERT_NE(contentAtCompletion, nullptr);
    EXPECT_TRUE(childOfLoader);
    EXPECT_EQ(contentAtCompletion, w.loader->content());
    EXPECT_NE(contentAtCompletion->script<LogScript>(), nullptr) << "content is not the module's root";
    EXPECT_EQ(contentAtCompletion->child("panel"), &h.find("loader/panel"));
}

TEST(Loader, RefusesUnsafePathsMissingAndMalformedFiles) {
    // The application folder sits inside the temporary folder, next to a well-formed module that
    // only a path leaving the application folder could reach.
    TempAppDir outer;
    // This is a real module, so ../x and the absolute path to it would load if the loader followed
    // them. Their failure therefore shows a refusal and not just a missing file.
    outer.write(pageModule("x"));
    outer.write("app/bad.json", R"({"format":1,"root":"Nope","symbols":{"Root":{}}})");
    outer.write("app/cut.json", pageModule("cut").bytes().substr(0, 120));
    // Writing a file below dir.json makes dir.json a folder, so the path "dir" leads to something
    // that exists but is not a module file.
    outer.write("app/dir.json/keep", "");
    const auto appDir = outer.path() / "app";
    const std::string cases[] = {
        "missing", "../x", "sub/../../x", (outer.path() / "x").string(), "/etc/passwd", "bad", "cut", "dir",
    };
    for (const auto& path : cases) {
        SCOPED_TRACE(path);
        Harness h(appDir);
        WatchedLoader w(h.stage());
        h.stage().addChild(w.loader);
        w.loader->load(path);
        h.tick(30);
        EXPECT_TRUE(w.completions.empty());
        EXPECT_EQ(w.loader->content(), nullptr);
        EXPECT_EQ(w.loader->numChildren(), 0u);
        EXPECT_EQ(h.stage().numChildren(), 1u);
    }
}

TEST(Loader, LoadsOffStageAndShowsItsContentOnceAdded) {
    TempAppDir app;
    app.write(pageModule("m"));
    Harness h(app.path());
    WatchedLoader w(h.stage());
    w.loader->load("m");
    h.tick(5);
    EXPECT_EQ(w.completions.size(), 1u);
    ASSERT_NE(w.loader->content(), nullptr);
    EXPECT_FALSE(w.loader->content()->onStage());
    EXPECT_EQ(h.tryFind("loader/panel"), nullptr);

    h.stage().addChild(w.loader);
    EXPECT_TRUE(w.loader->content()->onStage());
    EXPECT_EQ(&h.find("loader/panel/btn"), w.loader->content()->child("panel")->child("btn"));
}

TEST(Loader, PathsReachThroughALoadersContent) {
    TempAppDir app;
    app.write(pageModule("m"));
    Harness h(app.path());
    stage::Loader& loader = h.load("m");
    stage::Clip* root = loader.content();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(&h.find("loader"), &loader);
    // The content root takes up no step in a path: after the loader comes the name of the root's
    // child. Each step looks one level down, so loader/btn finds nothing although the button
    // exists under the panel.
    EXPECT_EQ(&h.find("loader/panel"), root->child("panel"));
    EXPECT_EQ(&h.find("loader/panel/btn"), root->child("panel")->child("btn"));
    EXPECT_EQ(h.tryFind("loader/btn"), nullptr);
    EXPECT_EQ(h.tryFind("loader/panel/nothing"), nullptr);
}

}  // namespace

namespace {

// A root whose first frame starts a sound and a delayed call, then sends its own loader on to
// another module: the root is dropped, and what its code started must end with it.
class RedirectingRoot final : public stage::Script {
public:
    void onFrame(int frame) override {
        if (frame != 1) return;
        stage().loadSound(clip(), "tone.mp3")->play();
        stage().tweens().delayedCall(clip(), 0.5, [this] { ++*calls; });
        // This comes last, so that the sound and the call already exist when the root is dropped.
        // The cast gives null, and the load is skipped, when the name finds nothing or something
        // other than a loader.
        if (auto* loader = dynamic_cast<stage::Loader*>(stage().find("loader"))) loader->load("other");
    }
    // Static because the stage builds the script itself, which leaves the test no instance to hand
    // a counter to. It must point at a live int before the delayed call could run.
    static inline int* calls = nullptr;
};

TEST(Loader, ARootDroppedByItsOwnCodeLeavesNothingRunning) {
    support::TempAppDir app;
    app.write(emptyModule("first", "Redirect"));
    app.write(emptyModule("other"));
    app.copy("tone.mp3", "tone.mp3");
    int calls = 0;
    RedirectingRoot::calls = &calls;
    support::Harness h(app.path());
    h.stage().classes().add<RedirectingRoot>("first", "Redirect");
    auto loader = h.stage().makeLoader(h.stage());
    loader->setName("loader");
    h.stage().addChild(loader);
    loader->load("first");
    h.tick(5);
    EXPECT_TRUE(h.playing().empty());
    ASSERT_NE(loader->content(), nullptr);
    EXPECT_EQ(loader->content()->module()->path(), "other");
    // One second is well past the delay of 0.5, so a call that had survived its clip would have
    // been counted by now.
    h.advance(1);
    EXPECT_EQ(calls, 0);
    RedirectingRoot::calls = nullptr;
}

}  // namespace
