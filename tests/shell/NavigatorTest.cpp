// The page navigators of the section modules and of the dictionary book, reached the way a learner
// goes: through the unit menu and a host, then paged with their next and back buttons.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "course/ModuleTree.h"
#include "shell/Navigator.h"
#include "stage/Module.h"
#include "stage/Sound.h"
#include "stage/Stage.h"
#include "support/CourseDriver.h"
#include "support/Harness.h"

namespace {

using stage::Clip;
using support::CourseDriver;
using support::describe;
using support::kDictionaryButton;
using support::unitSound;

using Files = std::vector<std::string>;

// The function returns a value, so it cannot use the ASSERT macros, which need a void function. It
// records the failure and throws instead, which ends the test. A box at x 10 with width 40 gives a
// centre of 30.
stage::Point centreOf(stage::Stage& s, const Clip& c) {
    const auto box = c.bounds(s);
    if (!box) {
        ADD_FAILURE() << describe(&c) << " has no artwork";
        throw std::runtime_error("no artwork");
    }
    return {box->x + box->width / 2, box->y + box->height / 2};
}

// A button that is off: dimmed, and a press and release where it stands reach something else
// and leave the page as it was.
void expectOff(CourseDriver& p, const Clip& nav, const Clip& button) {
    SCOPED_TRACE(describe(&button) + " on page " + std::to_string(nav.currentFrame()));
    EXPECT_EQ(button.colorTransform(), stage::ColorTransform::brightness(-0.3));
    EXPECT_FALSE(button.mouseEnabled());
    const stage::Point c = centreOf(p.h.stage(), button);
    Clip* hit = p.h.stage().hitTarget(c);
    EXPECT_FALSE(hit == &button || button.contains(*hit)) << "the mouse still reaches it";
    EXPECT_EQ(p.h.stage().cursorAt(c), stage::Cursor::Arrow);
    const int page = nav.currentFrame();
    // The press goes to a bare point, so it lands on whatever stands there, as a learner's would.
    // The page is read just before, because a disabled button must not turn it.
    p.h.pressAt(c);
    p.h.releaseAt(c);
    EXPECT_EQ(nav.currentFrame(), page);
}

// A button that is on: at its own colours, reached by the mouse, with the hand unless it is the
// dictionary book's.
void expectOn(CourseDriver& p, const Clip& nav, Clip& button, stage::Cursor cursor) {
    SCOPED_TRACE(describe(&button) + " on page " + std::to_string(nav.currentFrame()));
    EXPECT_EQ(button.colorTransform(), stage::ColorTransform::brightness(0));
    EXPECT_TRUE(button.mouseEnabled());
    // The button is only aimed at, not clicked, so this check leaves the page as it was and can
    // run between two turns.
    EXPECT_EQ(p.h.stage().cursorAt(p.h.aim(button)), cursor);
}

// The form settles which sounds a section is expected to play on opening and on each page change.
enum class Form { Plain, Review, Practice };

struct SectionCase {
    int unit;
    int tab;
    const char* section;
    Form form;
    int pages;  // 0: as many as the module's artwork gives (at least 2)
};

// Unit 1 with "practice" gives "Unit1Practice". The section must start with a lower-case letter
// for the arithmetic to hold, and each pair of unit and section may appear once only, since test
// names must be unique within a suite.
std::string caseName(const SectionCase& c) {
    std::string s = c.section;
    s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return "Unit" + std::to_string(c.unit) + s;
}

// GoogleTest finds this function by argument lookup and prints the case by name instead of as raw
// bytes.
void PrintTo(const SectionCase& c, std::ostream* out) { *out << caseName(c); }

const SectionCase kSections[] = {
    {1, 1, "practice", Form::Practice, 2}, {10, 1, "practice", Form::Practice, 2}, {3, 2, "activities", Form::Plain, 0},
    {10, 2, "activities", Form::Plain, 0}, {1, 3, "review", Form::Review, 0},      {4, 3, "review", Form::Review, 0},
    {1, 4, "workbook", Form::Plain, 0},    {10, 4, "workbook", Form::Plain, 0},
};

shell::NavigatorForm shellForm(Form f) {
    switch (f) {
    case Form::Practice:
        return shell::NavigatorForm::Practice;
    case Form::Review:
        return shell::NavigatorForm::Review;
    // Plain leaves the switch and shares the return below it, so every path gives a value.
    case Form::Plain:
        break;
    }
    return shell::NavigatorForm::Plain;
}

class SectionNavigator : public ::testing::TestWithParam<SectionCase> {
protected:
    // Opens the menu, the unit and the tab in that order, since each is reached through the one
    // before. When an assertion fails here, GoogleTest skips the test body, so the bodies use the
    // clip pointers without checking them.
    void SetUp() override {
        ASSERT_TRUE(p.openMenu()) << "the unit menu did not open";
        const SectionCase& c = GetParam();
        ASSERT_TRUE(p.openHost(c.unit - 1)) << "the section did not open";
        // Taken after the unit has opened but before the tab is clicked, so that a sound the
        // section plays on opening counts as new.
        openMark = p.h.audio().voices().size();
        ASSERT_TRUE(p.clickTab(c.tab)) << "the section did not open";
        ASSERT_EQ(p.shown()->module()->path(), course::unitSectionPath(c.unit, c.section));
        nav = &p.shownChild("container_mc");
        ASSERT_NE(nav->script<shell::Main>(), nullptr);
        ASSERT_EQ(nav->script<shell::Main>()->form(), shellForm(c.form));
        // A stated count is checked against the clip's frames; 0 takes the clip's own count. At
        // least two pages are needed, or there would be no turn to test.
        pages = c.pages ? c.pages : nav->totalFrames();
        ASSERT_EQ(nav->totalFrames(), pages);
        ASSERT_GE(pages, 2);
        next = nav->child("next_mc");
        back = nav->child("back_mc");
        ASSERT_NE(next, nullptr);
        ASSERT_NE(back, nullptr);
    }

    // A word of the page, started from code as a page's word button does.
    std::shared_ptr<stage::SoundChannel> startWord() {
        // The loop does not stop at the first match: the last child that is neither button wins,
        // and the navigator itself serves if there is none.
        Clip* page = nav;
        for (const auto& c : nav->children())
            if (c->name() != "next_mc" && c->name() != "back_mc") page = c.get();
        auto channel = p.h.stage().loadSound(*page, "sounds/pracrice/add1-a.mp3")->play();
        // The ticks let the sound get going, so that a caller who finds it silent after a turn
        // knows that the turn stopped it.
        p.h.tick(2);
        return channel;
    }

    CourseDriver p;
    // The voices started before the tab was clicked.
    std::size_t openMark = 0;
    Clip* nav = nullptr;
    int pages = 0;
    Clip* next = nullptr;
    Clip* back = nullptr;
};

TEST_P(SectionNavigator, TurnsItsButtonsOffAtTheEndsOnly) {
    // With two pages, page 1 wants back off and next on, and page 2 the reverse. Where a button is
    // off the check also presses it, which shows that the pages do not wrap round at either end.
    const auto check = [&] {
        const int page = nav->currentFrame();
        if (page == 1)
            expectOff(p, *nav, *back);
        else
            expectOn(p, *nav, *back, stage::Cursor::Hand);
        if (page == pages)
            expectOff(p, *nav, *next);
        else
            expectOn(p, *nav, *next, stage::Cursor::Hand);
    };
    check();
    for (int page = 2; page <= pages; ++page) {
        p.h.click(*next);
        ASSERT_EQ(nav->currentFrame(), page);
        check();
    }
    for (int page = pages - 1; page >= 1; --page) {
        p.h.click(*back);
        ASSERT_EQ(nav->currentFrame(), page);
        check();
    }
}

TEST_P(SectionNavigator, PageChangesStopEverySoundAndPlayOnlyTheFormsOwn) {
    const SectionCase& c = GetParam();
    const std::string opening = unitSound(c.unit, "pracrice/add1-a.mp3");
    const std::string forward = unitSound(c.unit, "pracrice/add1-b.mp3");
    // Practice opens with a recording that it plays again on every turn back, review has one for
    // the opening only, and plain sections are silent throughout.
    const Files onOpen = c.form == Form::Practice ? Files{opening}
                         : c.form == Form::Review ? Files{unitSound(c.unit, "review/add2.mp3")}
                                                  : Files{};
    const Files onNext = c.form == Form::Practice ? Files{forward} : Files{};
    const Files onBack = c.form == Form::Practice ? Files{opening} : Files{};
    p.h.tick(3);
    EXPECT_EQ(p.heardSince(openMark), onOpen);
    EXPECT_EQ(p.h.playing(), onOpen);

    // Forth to the last page and back to the first, a word of the page speaking at every turn.
    for (bool forth : {true, false}) {
        // A section of five pages makes four turns each way, so neither end is overrun.
        for (int turn = 1; turn < pages; ++turn) {
            const auto word = startWord();
            ASSERT_NE(word, nullptr);
            // Both counts are taken after the word has started, so the word itself is not mistaken
            // for a sound of the page change.
            const std::size_t voices = p.h.audio().voices().size();
            const std::size_t opened = p.h.opened().size();
            const int page = nav->currentFrame();
            p.h.click(forth ? *next : *back);
            ASSERT_EQ(nav->currentFrame(), forth ? page + 1 : page - 1);
            SCOPED_TRACE((forth ? "next to page " : "back to page ") + std::to_string(nav->currentFrame()));
            // Asked before any tick, so the click itself must have silenced the word; one that
            // merely ran out later would not do.
            EXPECT_FALSE(word->playing());
            p.h.tick(3);
            const Files& expected = forth ? onNext : onBack;
            EXPECT_EQ(p.heardSince(voices), expected);
            // The list of what is playing must match exactly, so the recording of the turn before
            // has to be gone as well, not just joined by the new one.
            EXPECT_EQ(p.h.playing(), expected);
            // Stricter than silence: a sound that was opened but never heard would pass the two
            // checks above and fail here.
            if (c.form == Form::Plain) {
                EXPECT_EQ(p.h.opened().size(), opened) << "a plain page change opens a sound";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Navigators, SectionNavigator, ::testing::ValuesIn(kSections),
                         [](const auto& tested) { return caseName(tested.param); });

// A page per letter, A to Z.
constexpr int kDictionaryPages = 26;

TEST(DictionaryBook, PagesFromAToZWithoutStoppingSoundsOrShowingTheHand) {
    CourseDriver p;
    ASSERT_TRUE(p.openMenu());
    ASSERT_TRUE(p.openHost(kDictionaryButton));
    EXPECT_EQ(p.shown()->module()->path(), course::kDictionaryBook);
    Clip& book = p.shownChild("container_mc_1");
    ASSERT_NE(book.script<shell::container_mc_1>(), nullptr);
    ASSERT_EQ(book.totalFrames(), kDictionaryPages);
    Clip& next = *book.child("next_mc");
    Clip& back = *book.child("back_mc");
    Clip& menu = p.menu();

    // The ends behave as in the sections, but a working button shows the arrow here instead of the
    // hand.
    const auto check = [&] {
        const int page = book.currentFrame();
        if (page == 1)
            expectOff(p, book, back);
        else
            expectOn(p, book, back, stage::Cursor::Arrow);
        if (page == kDictionaryPages)
            expectOff(p, book, next);
        else
            expectOn(p, book, next, stage::Cursor::Arrow);
    };
    check();
    for (bool forth : {true, false}) {
        // 26 pages make 25 turns each way, 50 in all, with a fresh sound for each.
        for (int turn = 1; turn < kDictionaryPages; ++turn) {
            // The book has no recordings of its own: a unit's recording, started from the menu.
            const auto sound = p.h.stage().loadSound(menu, unitSound(1, "pracrice/add1-a.mp3"))->play();
            ASSERT_NE(sound, nullptr);
            p.h.tick();
            const int page = book.currentFrame();
            p.h.click(forth ? next : back);
            ASSERT_EQ(book.currentFrame(), forth ? page + 1 : page - 1);
            // The opposite of the section rule: here the sound must outlive the turn.
            EXPECT_TRUE(sound->playing()) << "a page change stopped a sound, on page " << book.currentFrame();
            check();
            // Stopped by hand because the book does not do it; otherwise the sounds would pile up
            // from turn to turn.
            sound->stop();
        }
    }
}

}  // namespace
