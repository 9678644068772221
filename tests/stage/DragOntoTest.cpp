// The harness's drag onto a target: a press through real hit testing, the item's centre brought
// onto the target's, a release on the stage; and loud failures when the press or the release
// would land elsewhere.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "stage/Stage.h"
#include "support/DragFixture.h"
#include "support/Harness.h"

namespace {

using Log = std::vector<std::string>;
using support::boundsCentre;
using support::DragFixture;

// The wanted centre is read from the target after the drag, so the rows need no coordinates of
// their own, and the 1e-9 tolerance leaves room for rounding in the scaled row.
TEST(DragOnto, BringsTheItemsCentreOntoTheTargetsThroughOnePickUpAndOneDrop) {
    struct Case {
        const char* item;
        const char* target;
        // This scales the loader, so at 0.8 a move of 10 on the stage is 12.5 inside the page; a
        // drag that mixed up the two spaces would miss the target.
        double pageScale;
        int steps;
    };
    const Case cases[] = {
        {"drag0", "drop0", 1, 4},
        {"drag1", "drop1", 1, 4},
        {"drag0", "drop1", 1, 1},
        {"drag1", "drop0", 0.8, 3},  // in a shrunk page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " onto " + c.target + " at scale " + std::to_string(c.pageScale));
        DragFixture f;
        f.h.find("loader").setScale(c.pageScale);
        f.h.dragOnto(f.at(c.item), f.at(c.target), c.steps);
        const stage::Point got = boundsCentre(f.at(c.item)), want = boundsCentre(f.at(c.target));
        EXPECT_NEAR(got.x, want.x, 1e-9);
        EXPECT_NEAR(got.y, want.y, 1e-9);
        // The whole log is compared, so a second pick up, a missing drop or an event from another
        // item fails the row.
        EXPECT_EQ(f.page().log, (Log{std::string("pick ") + c.item, std::string("drop ") + c.item}));
        EXPECT_EQ(f.h.stage().dragged(), nullptr);
    }
}

TEST(DragOnto, TakesPathsToo) {
    DragFixture f;
    f.h.dragOnto("loader/drag1", "loader/drop0");
    const stage::Point got = boundsCentre(f.at("drag1")), want = boundsCentre(f.at("drop0"));
    EXPECT_NEAR(got.x, want.x, 1e-9);
    EXPECT_NEAR(got.y, want.y, 1e-9);
}

TEST(DragOnto, FailsLoudlyAndMovesNothingWhenThePressOrTheReleaseWouldLandElsewhere) {
    struct Case {
        const char* what;
        const char* item;
        const char* target;
        const char* failure;
    };
    const Case cases[] = {
        {"a panel above the item takes the press", "drag2", "drop0", "the mouse hits stage/loader/?/cover"},
        {"the release would lie off the stage", "drag0", "edge", "off the stage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DragFixture f;
        const stage::Point before = boundsCentre(f.at(c.item));
        // The macro passes only if the block reports exactly one non-fatal failure whose text
        // contains the given words, so silence fails the row too.
        EXPECT_NONFATAL_FAILURE(
            {
                try {
                    // A runtime_error is swallowed here because one that escaped would end the
                    // test before the checks that nothing was picked up or moved.
                    f.h.dragOnto(f.at(c.item), f.at(c.target));
                } catch (const std::runtime_error&) {
                }
            },
            c.failure);
        EXPECT_TRUE(f.page().log.empty());
        // Exact equality is right here, unlike the tolerance in the tests above: an item that
        // never moved gives the same numbers twice.
        EXPECT_EQ(boundsCentre(f.at(c.item)), before);
    }
}

}  // namespace
