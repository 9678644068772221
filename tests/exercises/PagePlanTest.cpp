// The page plan against the catalogues and the registration: every page on one frame of its
// module, bound once, and a popup on a page leaving the host's tabs and menu button usable.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "app/CoursePages.h"
#include "course/ModuleTree.h"
#include "exercises/ExercisePages.h"
#include "exercises/PagePlan.h"
#include "exercises/choice/SingleChoice.h"
#include "stage/ClassRegistry.h"
#include "stage/Module.h"
#include "support/CourseDriver.h"
#include "support/ExercisePageDriver.h"

namespace {

using exercises::PlannedPage;

TEST(PagePlan, EveryModuleNumbersItsPagesFromOneWithoutGaps) {
    std::map<std::pair<int, std::string>, int> lastFrame;
    for (const PlannedPage& p : exercises::pagePlan()) {
        // A module met for the first time starts at 0, so its first page must be on frame 1. Pages
        // of different modules may alternate in the plan, but those of one module must come in
        // frame order.
        int& last = lastFrame[{p.unit, std::string(p.section)}];
        EXPECT_EQ(p.frame, last + 1) << p.unit << " " << p.section << " " << p.className;
        // Counting goes on from the frame found, so a single gap is reported once: frames 1, 2, 4,
        // 5 fail only at 4.
        last = p.frame;
    }
    // `pagesOf` must agree with the walk above for every module, including those without planned
    // pages, where it must return nothing.
    for (int unit = 1; unit <= course::kUnits; ++unit)
        for (std::string_view section : course::kSections) {
            const auto pages = exercises::pagesOf(unit, section);
            const auto it = lastFrame.find({unit, std::string(section)});
            EXPECT_EQ(static_cast<int>(pages.size()), it == lastFrame.end() ? 0 : it->second);
        }
}

TEST(PagePlan, HoldsEveryCatalogueRowOnce) {
    std::set<const void*> seen;
    for (const PlannedPage& p : exercises::pagePlan())
        std::visit([&](const auto* row) { EXPECT_TRUE(seen.insert(row).second) << row->className; }, p.row);
    const auto planned = [](const auto& row) {
        const PlannedPage* p = exercises::plannedPageOf(&row);
        ASSERT_NE(p, nullptr) << row.className;
        EXPECT_EQ(p->className, row.className);
        EXPECT_EQ(p->unit, row.unit);
        EXPECT_EQ(p->section, row.section);
    };
    std::size_t rows = 0;
    exercises::forEachKind([&](const auto& kind) {
        kind.forEachRow([&](const auto& row) {
            planned(row);
            ++rows;
        });
    });
    EXPECT_EQ(rows, exercises::pagePlan().size());
}

// Each kind of the table reads a file of its own from a unit's content folder.
TEST(PageKinds, EachGoesByANameOfItsOwn) {
    std::set<std::string_view> names;
    exercises::forEachKind([&](const auto& kind) { EXPECT_TRUE(names.insert(kind.name).second) << kind.name; });
    EXPECT_EQ(names.size(), std::variant_size_v<exercises::PageRow>);
}

// Every planned page shows on its frame and runs a script, reached with the next button.
TEST(PagePlan, EveryPageShowsOnItsFrameWithItsScript) {
    for (const PlannedPage& p : exercises::pagePlan()) {
        SCOPED_TRACE(std::to_string(p.unit) + " " + std::string(p.section) + " " + std::string(p.className));
        // Each page gets its own driver, so nothing done on one page carries over to the next.
        support::ExercisePageDriver d;
        d.open(p);
        EXPECT_NE(d.page().script(), nullptr);
    }
}

TEST(PageRegistration, BindsEveryPlannedPageOnceUnderItsModule) {
    stage::ClassRegistry classes;
    exercises::registerExercisePages(classes);
    // The equal size rules out registrations beyond the plan, and the lookups that follow rule out
    // missing ones.
    EXPECT_EQ(classes.size(), exercises::pagePlan().size());
    for (const PlannedPage& p : exercises::pagePlan())
        EXPECT_NE(classes.find(course::unitSectionPath(p.unit, p.section), std::string(p.className)), nullptr)
            << p.className;
    // The whole course registers without a key bound twice.
    stage::ClassRegistry all;
    EXPECT_NO_THROW(app::registerCoursePages(all));
    // A second registration into the same registry must throw. This proves that duplicates are
    // noticed at all, without which the check above would mean nothing.
    EXPECT_THROW(app::registerCoursePages(all), std::logic_error);
}

// Unit 3's activities with a popup open on its first page: answered wrong, then checked.
class PopupOnAPage : public testing::Test {
protected:
    // gtest skips the test body after a fatal failure here, so both tests can count on an open
    // popup.
    void SetUp() override {
        ASSERT_TRUE(c.openMenu());
        // Hosts are counted from 0 and units from 1, so 2 opens unit 3. Tab 2 is its activities
        // and tab 3 its review.
        ASSERT_TRUE(c.openHost(2));
        ASSERT_TRUE(c.clickTab(2));
        const PlannedPage& first = exercises::pagesOf(3, "activities").front();
        page = c.navigator().child(std::string(first.className));
        ASSERT_NE(page, nullptr);
        const auto* row = std::get<const exercises::ChoicePage*>(first.row);
        // A wrong choice for question 1.
        const char wrong = row->rightAns[0] == '1' ? '2' : '1';
        // The name is "ch", the question, then the choice. If the right answer to question 1 is
        // '1' this clicks "ch12", otherwise "ch11".
        c.h.click(*page->child(std::string("ch1") + wrong));
        c.h.click(*page->child("checkBtn"));
        c.h.tick();
        auto* engine = page->script<exercises::SingleChoice>();
        ASSERT_NE(engine, nullptr);
        ASSERT_NE(engine->feedBack, nullptr);
        // The popup must really stand on the page, or the tests below would say nothing about a
        // page under a popup.
        ASSERT_EQ(engine->feedBack->parent(), page);
    }

    support::CourseDriver c;
    // Not owned: it points to a child of the course's navigator, set in `SetUp`.
    stage::Clip* page = nullptr;
};

TEST_F(PopupOnAPage, LeavesThePageAroundItLiveAndTheTabsToo) {
    auto* engine = page->script<exercises::SingleChoice>();
    stage::Clip* const wrong = engine->feedBack.get();
    // The popup takes the mouse only inside its own box: a choice beside it takes the click.
    stage::Clip* beside = nullptr;
    for (const auto& child : page->children()) {
        if (!child->name().starts_with("ch") || !child->hasListener(stage::EventType::Click)) continue;
        stage::Clip* hit = c.h.stage().hitTarget(support::boundsCentre(*child));
        if (hit && (hit == child.get() || child->contains(*hit))) {
            beside = child.get();
            break;
        }
    }
    ASSERT_NE(beside, nullptr) << "every choice lies under the popup";
    c.h.click(*beside);
    const std::size_t q = static_cast<std::size_t>(beside->name()[2] - '0');
    ASSERT_GE(engine->yourAns.size(), q);
    EXPECT_EQ(engine->yourAns[q - 1], beside->name().substr(3, 1));
    // The check ignores clicks until the popup is closed.
    const stage::Point check = support::boundsCentre(*page->child("checkBtn"));
    c.h.pressAt(check);
    c.h.releaseAt(check);
    EXPECT_EQ(engine->feedBack.get(), wrong);
    EXPECT_EQ(engine->counter, 2);

    ASSERT_TRUE(c.clickTab(3));
    EXPECT_EQ(c.shown()->module()->path(), course::unitSectionPath(3, "review"));
}

TEST_F(PopupOnAPage, LeavesTheWayBackToTheMenu) {
    c.returnToMenu();
    // The menu may need several ticks to come back, so the test waits for one of its buttons
    // instead of looking once.
    EXPECT_TRUE(c.tickUntil([&] { return c.tryAt(support::kMenu + "/btnUnit0") != nullptr; }));
}

}  // namespace
