// The added-to-stage event: every clip of a subtree hears it when the subtree comes to hang from
// the stage, and none hears it while the subtree is still off the stage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stage/Script.h"
#include "support/Harness.h"

namespace {

std::vector<std::string>* gLog = nullptr;

// Logs its clip's name when the clip reaches the stage.
class Announced final : public stage::Script {
public:
    void onFrame(int frame) override {
        if (frame != 1) return;
        listen(clip(), stage::EventType::AddedToStage, "logAdded", [this](stage::Event& e) {
            if (e.target == &clip()) gLog->push_back(clip().name());
        });
    }
};

TEST(AddedToStage, ReachesEveryClipOfASubtreeOnceItHangsFromTheStage) {
    support::TempAppDir app;
    content::ModuleFile m("m");
    m.symbol("Root", "Announced").instance("Page", "page", 0, 0);
    m.symbol("Page", "Announced").instance("Reader", "reader", 0, 0);
    m.symbol("Reader", "Announced").shape({content::rect(0, 0, 10, 10, 0x000000)});
    app.write(m);
    std::vector<std::string> log;
    gLog = &log;
    support::Harness h(app.path());
    h.stage().classes().add<Announced>("m", "Announced");

    // A loader off the stage builds the module without announcing anything.
    auto loader = h.stage().makeLoader(h.stage());
    loader->load("m");
    for (int i = 0; i < 5 && !loader->content(); ++i) h.tick();
    ASSERT_NE(loader->content(), nullptr);
    EXPECT_TRUE(log.empty());

    h.stage().addChild(loader);
    loader->content()->setName("root");
    EXPECT_EQ(log, (std::vector<std::string>{"", "page", "reader"}));

    // Moving a clip within the stage is no arrival.
    log.clear();
    h.stage().addChild(loader->content()->find("page")->shared_from_this());
    EXPECT_TRUE(log.empty());
    gLog = nullptr;
}

}  // namespace
