// The hosts below the unit menu, driven the way a learner goes: from the unit menu into the unit
// tab bar, the story tab bar and the dictionary host, through their tabs, and back to the menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "course/ModuleTree.h"
#include "shell/Host.h"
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
using support::kExitButton;
using support::kHost;
using support::kStoriesButton;
using support::loaderChild;
using support::loaderChildren;
using support::textAt;
using support::unitSound;

// A control that is off: where it stands the mouse reaches something else, without the hand.
void expectInert(CourseDriver& l, Clip& button) {
    // An empty result means the button draws nothing, so it is ruled out before the centre is
    // worked out. A fatal assertion here leaves only this helper; the calling test runs on.
    const auto box = button.bounds(l.h.stage());
    ASSERT_TRUE(box) << describe(&button) << " has no artwork";
    const stage::Point centre{box->x + box->width / 2, box->y + box->height / 2};
    Clip* hit = l.h.stage().hitTarget(centre);
    // The target found may be a part inside the button and not the button itself, so both count as
    // still taking the mouse.
    EXPECT_FALSE(hit == &button || button.contains(*hit)) << describe(&button) << " still takes the mouse";
    EXPECT_EQ(l.h.stage().cursorAt(centre), stage::Cursor::Arrow) << describe(&button);
}

// What the menu shows and holds, to compare before and after visits.
struct MenuState {
    int frame = 0;
    std::vector<std::string> numbers, titles;
    std::size_t loaders = 0;
    bool loaderEmpty = false;
    // Compares member by member, so one EXPECT_EQ covers the whole menu, and a field added later
    // joins the comparison by itself.
    bool operator==(const MenuState&) const = default;
};

MenuState menuState(const CourseDriver& l) {
    const Clip& menu = l.menu();
    MenuState s;
    s.frame = menu.currentFrame();
    for (int i = 0; i < course::kUnits; ++i) {
        s.numbers.push_back(textAt(menu, "btnUnit" + std::to_string(i) + "/txt"));
        s.titles.push_back(textAt(menu, "btnUnit" + std::to_string(i) + "/unitTxt"));
    }
    s.loaders = loaderChildren(menu);
    const stage::Loader* loader = loaderChild(menu);
    // A menu with no loader at all gives false here, so it cannot pass for one whose loader has
    // been emptied.
    s.loaderEmpty = loader && !loader->content();
    return s;
}

// The expected state is built from the course's tables and not from a snapshot, so a menu that is
// wrong from the outset fails too. Index 2, for instance, gives the number "3" and the third
// title.
MenuState menuAtStart() {
    MenuState s;
    s.frame = 1;
    for (int i = 0; i < course::kUnits; ++i) {
        s.numbers.push_back(std::to_string(i + 1));
        s.titles.emplace_back(course::kUnitTitles[static_cast<std::size_t>(i)]);
    }
    s.loaders = 1;
    s.loaderEmpty = true;
    return s;
}

// Every test here starts on the unit menu.
class Hosts : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes the framework skip the test body, so the tests can rely on
    // the menu being there.
    void SetUp() override { ASSERT_TRUE(l.openMenu()) << "the unit menu did not open"; }
    CourseDriver l;
    // Must stay below l: members are initialised in the order they are declared, and this
    // reference is bound to a part of l.
    support::Harness& h = l.h;
};

TEST_F(Hosts, RoadOfOneRequestFromUnitThreeToItsLastPracticePage) {
    // Menu buttons count from 0 and units from 1, so button 2 opens unit 3.
    ASSERT_TRUE(l.openHost(2));
    Clip& bar = l.host();
    ASSERT_NE(bar.script<shell::mainUnitTab_1>(), nullptr);
    EXPECT_EQ(textAt(bar, "unitText/txt0"), "3");
    EXPECT_EQ(textAt(bar, "unitText/txt1"), "Lala Goes Shopping");
    for (int t = 0; t < 5; ++t) EXPECT_EQ(l.tab(t).currentFrame(), t == 0 ? 2 : 1) << "tab " << t;
    Clip* poster = l.shown();
    EXPECT_EQ(poster->module()->path(), "contents/mainScenes/units/unit3/poster");
    // The module is held so that loaded() can still be asked after the unload. Its root is only
    // watched through a weak pointer, because a strong one would itself keep the clip alive and
    // expired() could not turn true.
    const std::shared_ptr<stage::Module> posterModule = poster->module();
    const std::weak_ptr<Clip> posterRoot = poster->shared_from_this();

    ASSERT_TRUE(l.clickTab(1));
    EXPECT_FALSE(posterModule->loaded());
    EXPECT_TRUE(posterRoot.expired()) << "the poster outlives its unload";
    Clip* practice = l.shown();
    EXPECT_EQ(practice->module()->path(), "contents/mainScenes/units/unit3/practice");
    ASSERT_GE(practice->numChildren(), 1u);
    Clip& nav = *practice->childAt(0);
    EXPECT_EQ(nav.name(), "container_mc");
    ASSERT_NE(nav.script<shell::Main>(), nullptr);
    EXPECT_EQ(nav.script<shell::Main>()->form(), shell::NavigatorForm::Practice);
    EXPECT_EQ(nav.currentFrame(), 1);
    EXPECT_EQ(nav.x(), 0);
    EXPECT_EQ(nav.y(), 0);
    const std::string opening = unitSound(3, "pracrice/add1-a.mp3");
    EXPECT_NE(std::find(h.opened().begin(), h.opened().end(), opening), h.opened().end());
    h.tick(3);
    EXPECT_EQ(h.playing(), std::vector<std::string>{opening});
    Clip& back = *nav.child("back_mc");
    Clip& next = *nav.child("next_mc");
    // A navigator button that is off is both darkened to -0.3 and deaf to the mouse; one that is
    // on has brightness 0 and takes the mouse. The test checks both halves, since either could
    // change without the other.
    EXPECT_EQ(back.colorTransform(), stage::ColorTransform::brightness(-0.3));
    EXPECT_FALSE(back.mouseEnabled());
    expectInert(l, back);

    // A word of the page still speaking when the learner turns the page.
    const auto word = h.stage().loadSound(nav, "sounds/review/add2.mp3")->play();
    ASSERT_NE(word, nullptr);
    h.tick(3);
    // The opening sound and the word must both be heard now, or the silence checked after the page
    // turn would prove nothing about the word.
    ASSERT_EQ(h.playing().size(), 2u);
    // Held, so that no clip of page 2 can be made at the address of one of page 1.
    const std::vector<stage::ClipPtr> pageOne = nav.children();

    h.click(next);
    // Looked at before any tick, so the click itself has to stop the word; stopping it on a later
    // frame would fail.
    EXPECT_FALSE(word->playing());
    h.tick(3);
    EXPECT_EQ(h.playing(), std::vector<std::string>{unitSound(3, "pracrice/add1-b.mp3")});
    EXPECT_EQ(nav.currentFrame(), 2);
    // Sorts the children after the turn by identity: kept were already there on page 1, fresh were
    // not. Clips shared by both pages may stay, so the test asks only that something is new and
    // that not all of page 1 remains.
    std::size_t kept = 0, fresh = 0;
    for (const auto& c : nav.children())
        (std::find(pageOne.begin(), pageOne.end(), c) != pageOne.end() ? kept : fresh) += 1;
    EXPECT_GE(fresh, 1u) << "page 2 shows nothing of its own";
    EXPECT_LT(kept, pageOne.size()) << "page 1 is still shown";
    EXPECT_EQ(next.colorTransform(), stage::ColorTransform::brightness(-0.3));
    EXPECT_FALSE(next.mouseEnabled());
    expectInert(l, next);
    EXPECT_EQ(back.colorTransform(), stage::ColorTransform::brightness(0));
    EXPECT_TRUE(back.mouseEnabled());
    EXPECT_EQ(h.stage().cursorAt(h.aim(back)), stage::Cursor::Hand);
    h.click(back);
    EXPECT_EQ(nav.currentFrame(), 1);
}

// Each host's tabs, clicked in a mixed order with one repeat: the tab clicked is the one marked
// and its module is the one shown, in the host's one loader.
struct TabCase {
    const char* name;
    int button;
    // The index is the tab number from 0 to 4, so a case needs at least five paths, the first
    // being the one shown when the host opens.
    std::vector<std::string> paths;  // by tab
};

// The test framework finds this by argument-dependent lookup, so it must stand in the namespace of
// TabCase. It prints the case's name in place of a dump of its bytes.
void PrintTo(const TabCase& c, std::ostream* out) { *out << c.name; }

// Takes the unit number counted from 1 and keeps the order of kSections, which therefore has to
// match the order of the tabs.
std::vector<std::string> unitPaths(int unit) {
    std::vector<std::string> out;
    for (std::string_view s : course::kSections) out.push_back(course::unitSectionPath(unit, s));
    return out;
}

const TabCase kTabCases[] = {
    {"UnitThree", 2, unitPaths(3)},
    {"UnitTen", 9, unitPaths(10)},
    {"Stories",
     kStoriesButton,
     {"contents/mainScenes/story/story1", "contents/mainScenes/story/story2", "contents/mainScenes/story/story3",
      "contents/mainScenes/story/story4", "contents/mainScenes/story/story5"}},
};

// Hosts already derives from Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class TabBar : public Hosts, public ::testing::WithParamInterface<TabCase> {};

TEST_P(TabBar, MarksTheTabClickedAloneAndShowsItsModule) {
    const TabCase& c = GetParam();
    ASSERT_TRUE(l.openHost(c.button));
    EXPECT_EQ(l.shown()->module()->path(), c.paths[0]);
    // The first five clicks reach each tab once, moving both left and right, and the last one
    // clicks a tab that is already marked.
    for (int clicked : {3, 1, 4, 0, 2, 2}) {
        ASSERT_TRUE(l.clickTab(clicked)) << "tab " << clicked << " shows nothing";
        for (int t = 0; t < 5; ++t) EXPECT_EQ(l.tab(t).currentFrame(), t == clicked ? 2 : 1) << "after tab " << clicked;
        EXPECT_EQ(l.shown()->module()->path(), c.paths[static_cast<std::size_t>(clicked)]);
        // A count that grew with the clicks would mean loaders were being added and not reused.
        EXPECT_EQ(loaderChildren(l.host()), 1u);
    }
}

// The name becomes part of the test's name, so it must be unique among the cases and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Hosts, TabBar, ::testing::ValuesIn(kTabCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(Hosts, ClickingTheMarkedTabStartsItsModuleAgain) {
    ASSERT_TRUE(l.openHost(2));
    ASSERT_TRUE(l.clickTab(1));
    h.click(*l.navigator().child("next_mc"));
    ASSERT_EQ(l.navigator().currentFrame(), 2);
    // The path is the same before and after the repeated click, so it cannot show a restart. The
    // old root expiring, the return from page 2 to page 1 and a new voice do.
    const std::weak_ptr<Clip> before = l.shown()->shared_from_this();
    const std::size_t mark = h.audio().voices().size();

    ASSERT_TRUE(l.clickTab(1));
    EXPECT_TRUE(before.expired());
    EXPECT_EQ(l.navigator().currentFrame(), 1);
    EXPECT_EQ(l.tab(1).currentFrame(), 2);
    h.tick(2);
    const std::string opening = unitSound(3, "pracrice/add1-a.mp3");
    EXPECT_EQ(h.playing(), std::vector<std::string>{opening});
    // More voices than at the mark proves that a sound was started after the click; the same file
    // merely playing on would leave the count as it was.
    ASSERT_GT(h.audio().voices().size(), mark);
    const auto& again = h.audio().voices().back();
    EXPECT_EQ(again.file, opening);
    EXPECT_EQ(again.startMs, 0);

    ASSERT_TRUE(l.clickTab(3));
    const std::string review = unitSound(3, "review/add2.mp3");
    h.tick(2);
    EXPECT_EQ(h.playing(), std::vector<std::string>{review});
    // Moves the clock on so that the sound is under way before the tab is clicked again. The mark
    // is taken after this, so only a voice started by the second click can pass.
    h.advance(0.5);
    const std::size_t reviewMark = h.audio().voices().size();
    ASSERT_TRUE(l.clickTab(3));
    h.tick(2);
    EXPECT_EQ(h.playing(), std::vector<std::string>{review});
    ASSERT_GT(h.audio().voices().size(), reviewMark);
    EXPECT_EQ(h.audio().voices().back().file, review);
    EXPECT_EQ(h.audio().voices().back().startMs, 0);
}

TEST_F(Hosts, EverySoundOfTheModuleLeftStopsBeforeTheNextLoads) {
    ASSERT_TRUE(l.openHost(2));
    ASSERT_TRUE(l.clickTab(1));
    const auto word = h.stage().loadSound(l.navigator(), "sounds/pracrice/add1-b.mp3")->play();
    h.tick(3);
    ASSERT_EQ(h.playing().size(), 2u);

    // A plain click, with the wait for the review done by hand below, so that the sounds can be
    // checked between leaving one module and showing the next.
    h.click(l.tab(3));
    EXPECT_FALSE(word->playing());
    // The message is built only when the check fails, and then the list has a first entry for
    // front() to read.
    EXPECT_TRUE(h.playing().empty()) << "still playing while the review loads: " << h.playing().front();
    ASSERT_TRUE(l.tickUntil([&] { return l.shown() != nullptr; }));
    h.tick(2);
    EXPECT_EQ(h.playing(), std::vector<std::string>{unitSound(3, "review/add2.mp3")});
}

// Where each menu button leads: the host it opens and the module that host shows first.
void expectLeadsWhereItDid(CourseDriver& l, int button) {
    SCOPED_TRACE("btnUnit" + std::to_string(button));
    ASSERT_TRUE(l.openHost(button));
    Clip& bar = l.host();
    if (button < course::kUnits) {
        const int unit = button + 1;
        ASSERT_NE(bar.script<shell::mainUnitTab_1>(), nullptr);
        EXPECT_EQ(textAt(bar, "unitText/txt0"), std::to_string(unit));
        EXPECT_EQ(textAt(bar, "unitText/txt1"), course::kUnitTitles[static_cast<std::size_t>(button)]);
        EXPECT_EQ(l.tab(0).currentFrame(), 2);
        EXPECT_EQ(l.shown()->module()->path(), course::unitSectionPath(unit, "poster"));
    } else if (button == kStoriesButton) {
        EXPECT_NE(bar.script<shell::Story>(), nullptr);
        EXPECT_EQ(l.tab(0).currentFrame(), 2);
        EXPECT_EQ(l.shown()->module()->path(), course::storyPath(1));
    } else {
        EXPECT_NE(bar.script<shell::Song>(), nullptr);
        EXPECT_EQ(l.shown()->module()->path(), course::kDictionaryBook);
    }
    l.returnToMenu();
}

// Each host, left in the middle of its work with something playing where it can.
struct ReturnCase {
    const char* name;
    int button;
    // Runs with the host already open and must leave it open, because the test takes hold of the
    // host and its module afterwards.
    std::function<void(CourseDriver&)> work;
};

void PrintTo(const ReturnCase& c, std::ostream* out) { *out << c.name; }

const ReturnCase kReturnCases[] = {
    {"FromTheUnitTabBar", 2,
     [](CourseDriver& l) {
         ASSERT_TRUE(l.clickTab(1));
         l.h.click(*l.navigator().child("next_mc"));
         l.h.tick(3);
         // Makes sure there is a sound to silence, so that the check for quiet after the return
         // has something to prove.
         ASSERT_FALSE(l.h.playing().empty());
     }},
    {"FromTheStoryTabBar", kStoriesButton, [](CourseDriver& l) { ASSERT_TRUE(l.clickTab(2)); }},
    {"FromTheDictionaryHost", kDictionaryButton,
     [](CourseDriver& l) {
         // The pages of the book sit in a clip of another name than the practice navigator's
         // container_mc, so it is looked up here by name.
         Clip* book = l.shown()->child("container_mc_1");
         ASSERT_NE(book, nullptr);
         l.h.click(*book->child("next_mc"));
         ASSERT_EQ(book->currentFrame(), 2);
     }},
};

class HostReturn : public Hosts, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(HostReturn, LeavesTheMenuAsAtTheStart) {
    const ReturnCase& c = GetParam();
    ASSERT_EQ(menuState(l), menuAtStart());
    ASSERT_TRUE(l.openHost(c.button));
    c.work(l);
    // A fatal assertion inside the work function leaves only that function, so the test has to ask
    // for it before going on.
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    const std::weak_ptr<Clip> host = l.host().shared_from_this();
    // Taken after the work, since changing tabs replaces the module first shown.
    const std::weak_ptr<Clip> shown = l.shown()->shared_from_this();
    const std::shared_ptr<stage::Module> hostModule = l.host().module();

    l.returnToMenu();
    EXPECT_EQ(menuState(l), menuAtStart());
    EXPECT_FALSE(hostModule->loaded());
    EXPECT_TRUE(host.expired()) << "the host outlives its return";
    EXPECT_TRUE(shown.expired()) << "the module shown outlives the host's return";
    EXPECT_TRUE(l.h.playing().empty());
    EXPECT_EQ(l.tryAt(kHost), nullptr);

    // Going through all the buttons before the exit shows that the menu is not just unchanged to
    // look at but still leads to the right places after the return.
    for (int b = 0; b < kExitButton; ++b) {
        expectLeadsWhereItDid(l, b);
        ASSERT_EQ(menuState(l), menuAtStart()) << "after the visit through btnUnit" << b;
    }
    // Comes last because it quits the course. A count of exactly 1 also shows that none of the
    // visits before it quit.
    l.h.click(l.menuButton(kExitButton));
    EXPECT_EQ(l.h.system().quits, 1);
}

INSTANTIATE_TEST_SUITE_P(Hosts, HostReturn, ::testing::ValuesIn(kReturnCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

// One visit of a long session: the hosts, units and tabs taken in turn, a page turned, then back.
// `host` is left watching the host of the visit.
void visit(CourseDriver& l, int n, std::weak_ptr<Clip>& host) {
    switch (n % 3) {
    case 0: {
        // The unit moves on by one with each visit of this kind while the tab follows n % 5: visit
        // 3 opens button 1 at tab 3, visit 6 button 2 at tab 1, visit 15 button 5 at tab 0.
        ASSERT_TRUE(l.openHost((n / 3) % course::kUnits));
        const int tab = n % 5;
        ASSERT_TRUE(l.clickTab(tab));
        // Tab 0 is the poster, where no page is turned.
        if (tab != 0) l.h.click(*l.navigator().child("next_mc"));
        break;
    }
    case 1:
        ASSERT_TRUE(l.openHost(kStoriesButton));
        ASSERT_TRUE(l.clickTab(n % 5));
        break;
    default: {
        ASSERT_TRUE(l.openHost(kDictionaryButton));
        Clip* book = l.shown()->child("container_mc_1");
        ASSERT_NE(book, nullptr);
        l.h.click(*book->child("next_mc"));
        break;
    }
    }
    l.h.tick(3);
    // Taken while the host is still open, because returning to the menu unloads it.
    host = l.host().shared_from_this();
    l.returnToMenu();
    // Long enough for the roll-over tween of a menu button under the pointer to end.
    l.h.advance(1.2);
}

TEST_F(Hosts, TwoHundredVisitsLeaveNothingBehind) {
    support::Census atTen, atEnd;
    std::vector<std::weak_ptr<Clip>> hosts;
    for (int n = 1; n <= 200; ++n) {
        // The new entry is filled in through the reference, which stays valid as nothing is added
        // to the list during the visit.
        visit(l, n, hosts.emplace_back());
        // A visit that broke off would leave its pointer empty, and an empty weak pointer counts
        // as expired, so the last check would pass it unseen.
        ASSERT_FALSE(HasFatalFailure()) << "visit " << n;
        // By visit 10 each kind of host has been opened at least three times, so what is made once
        // on first use is already counted. A single clip left behind per visit would add 190 by
        // the end.
        if (n == 10) atTen = l.census();
    }
    atEnd = l.census();
    EXPECT_LE(atEnd.clips, atTen.clips);
    EXPECT_LE(atEnd.listeners, atTen.listeners);
    EXPECT_LE(atEnd.tweens, atTen.tweens);
    EXPECT_LE(atEnd.calls, atTen.calls);
    // Sounds are held to zero and not just to the earlier count, since the menu must be silent
    // after a return.
    EXPECT_EQ(atEnd.playing, 0u);
    EXPECT_EQ(atTen.playing, 0u);
    EXPECT_EQ(menuState(l), menuAtStart());
    EXPECT_TRUE(std::all_of(hosts.begin(), hosts.end(), [](const auto& w) { return w.expired(); }))
        << "a host outlives its return";
}

}  // namespace
