// A lost pointer (the window left or its focus gone) ends a press or a drag as a release at the
// last point would: the stage-wide release listeners run, no click follows, and no drag goes on.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "stage/Stage.h"
#include "support/DragFixture.h"
#include "support/Harness.h"

namespace {

using Log = std::vector<std::string>;
using stage::EventType;
using support::boundsCentre;
using support::DragFixture;

TEST(PointerLost, EndsAPressOrADragAsAReleaseWithoutAClick) {
    struct Case {
        const char* what;
        std::function<void(DragFixture&)> start;
        int releases;
        Log log;
    };
    const Case cases[] = {
        {"an item dragged with the button held",
         [](DragFixture& f) {
             f.h.press(f.at("drag0"));
             f.h.moveTo({200, 300});
         },
         1,
         {"pick drag0", "drop drag0"}},
        {"the button held over nothing",
         [](DragFixture& f) {
             f.h.pressAt({20, 20});
         },
         1,
         {}},
        {"a drag started from code, no button held", [](DragFixture& f) { f.at("drag1").startDrag(); }, 1, {}},
        {"nothing held", [](DragFixture&) {}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DragFixture f;
        stage::Stage& s = f.h.stage();
        auto releases = std::make_shared<int>(0), clicks = std::make_shared<int>(0);
        s.addListener(EventType::Release, s, "count", [releases](stage::Event&) { ++*releases; });
        s.addListener(EventType::Click, s, "count", [clicks](stage::Event&) { ++*clicks; });
        c.start(f);

        s.pointerLost();
        EXPECT_EQ(*releases, c.releases);
        EXPECT_EQ(*clicks, 0);
        EXPECT_EQ(f.page().log, c.log);
        EXPECT_FALSE(s.buttonDown());
        EXPECT_EQ(s.dragged(), nullptr);

        // Nothing follows the pointer any more, and a second loss has nothing to end.
        const stage::Point item0 = boundsCentre(f.at("drag0")), item1 = boundsCentre(f.at("drag1"));
        f.h.moveTo({700, 600});
        s.pointerLost();
        EXPECT_EQ(boundsCentre(f.at("drag0")), item0);
        EXPECT_EQ(boundsCentre(f.at("drag1")), item1);
        EXPECT_EQ(*releases, c.releases);
    }
}

TEST(PointerLost, TheReleaseGoesToWhatLiesUnderTheLastPoint) {
    DragFixture f;
    stage::Clip* target = nullptr;
    f.h.stage().addListener(EventType::Release, f.h.stage(), "where",
                            [&target](stage::Event& e) { target = e.target; });
    f.h.press(f.at("drag1"));
    f.h.stage().pointerLost();
    EXPECT_EQ(target, &f.at("drag1"));
}

}  // namespace
