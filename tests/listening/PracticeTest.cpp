// The practice pages of every unit, from their real module files: each word button silences every
// sound, plays its own file and shows the press and the release by its scale.
#include <gtest/gtest.h>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/CoursePages.h"
#include "course/ModuleTree.h"
#include "stage/Stage.h"
#include "support/Harness.h"

namespace {

using stage::Clip;
using Files = std::vector<std::string>;

std::string unitSound(int unit, const std::string& file) {
    return "contents/mainScenes/units/unit" + std::to_string(unit) + "/sounds/pracrice/" + file;
}
std::string wordFile(int unit, int k) { return unitSound(unit, "word" + std::to_string(k) + ".mp3"); }

// A point of the page's panel that no control covers: below the lowest row of word buttons.
constexpr stage::Point kEmpty{512, 620};

// A unit's practice module, loaded and turned to one of its pages with the navigator's buttons.
class Practice {
public:
    Practice(int unit, int page) : unit_(unit) {
        app::registerCoursePages(h.stage().classes());
        h.load(course::unitSectionPath(unit, "practice"));
        for (int p = 1; p < page; ++p) next();
    }

    void next() { h.click("loader/container_mc/next_mc"); }
    void back() { h.click("loader/container_mc/back_mc"); }
    Clip& page() { return h.find("loader/container_mc/Page" + std::to_string(navigator().currentFrame())); }
    Clip& navigator() { return h.find("loader/container_mc"); }
    Clip* tryWord(int n) { return page().child("word" + std::to_string(n)); }
    Clip& word(int n) {
        Clip* c = tryWord(n);
        if (!c) {
            ADD_FAILURE() << "no word" << n << " on " << support::describe(&page());
            throw std::runtime_error("no word button");
        }
        return *c;
    }

    std::size_t mark() { return h.audio().voices().size(); }
    Files startedSince(std::size_t from) { return h.audio().startedSince(from); }
    std::string file(int k) const { return wordFile(unit_, k); }
    std::string sound(const std::string& name) const { return unitSound(unit_, name); }

    support::Harness h;

private:
    int unit_;
};

void expectScale(const Clip& c, double scale) {
    EXPECT_DOUBLE_EQ(c.scaleX(), scale) << c.name();
    EXPECT_DOUBLE_EQ(c.scaleY(), scale) << c.name();
}

TEST(PracticePage, PressSilencesTheNavigatorsSoundAndPlaysItsWordAlone) {
    struct Case {
        int unit, page;
        const char* navigatorSound;
        int button, file;
    };
    for (const Case& c :
         {Case{1, 1, "add1-a.mp3", 2, 2}, Case{1, 2, "add1-b.mp3", 0, 6}, Case{10, 2, "add1-b.mp3", 3, 11}}) {
        SCOPED_TRACE("unit " + std::to_string(c.unit) + " page " + std::to_string(c.page));
        Practice p(c.unit, c.page);
        p.h.advance(0.2);
        // Showing the page plays nothing: the navigator's sound goes on over it.
        EXPECT_EQ(p.h.playing(), Files{p.sound(c.navigatorSound)});
        p.h.press(p.word(c.button));
        EXPECT_EQ(p.h.playing(), Files{p.file(c.file)});
        p.h.release(p.word(c.button));
        p.h.advance(0.2);
        EXPECT_EQ(p.h.playing(), Files{p.file(c.file)}) << "a release stops no sound";
        // A press on another word stops the first one; the same word again restarts from its start.
        const std::size_t before = p.mark();
        p.h.click(p.word(1));
        p.h.click(p.word(1));
        ASSERT_EQ(p.startedSince(before).size(), 2U);
        EXPECT_EQ(p.h.playing(), Files{p.file(c.file - c.button + 1)});
    }
}

TEST(PracticePage, ReleaseRescalesTheButtonReleasedOverPressedOrNot) {
    // Unit 1, page 1: press 1.1, release 1.2; every button starts at its placed scale 1.
    enum class At { Word1, Word2, Empty };
    struct Case {
        const char* name;
        At press, release;
        double word1, word2;
        Files heard;  // files started by the press
    };
    const std::vector<Case> cases{
        {"press and release on one button", At::Word1, At::Word1, 1.2, 1, {wordFile(1, 1)}},
        {"press on one, release on another", At::Word1, At::Word2, 1.1, 1.2, {wordFile(1, 1)}},
        {"press on empty space, release on a button", At::Empty, At::Word2, 1, 1.2, {}},
        {"press on a button, release on empty space", At::Word1, At::Empty, 1.1, 1, {wordFile(1, 1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Practice p(1, 1);
        const Clip* empty = p.h.stage().hitTarget(kEmpty);
        for (int n = 0; n < 6; ++n)
            ASSERT_FALSE(empty == &p.word(n) || p.word(n).contains(*empty)) << "the empty point lies on word" << n;
        const std::size_t before = p.mark();
        if (c.press == At::Empty)
            p.h.pressAt(kEmpty);
        else
            p.h.press(p.word(c.press == At::Word1 ? 1 : 2));
        if (c.release == At::Empty)
            p.h.releaseAt(kEmpty);
        else
            p.h.release(p.word(c.release == At::Word1 ? 1 : 2));
        expectScale(p.word(1), c.word1);
        expectScale(p.word(2), c.word2);
        EXPECT_EQ(p.startedSince(before), c.heard);
        EXPECT_EQ(p.h.playing(), c.heard.empty() ? Files{p.sound("add1-a.mp3")} : c.heard)
            << "a release stops no sound";
    }
}

// The data of every page as the course gives it, checked against what its module does.
struct PageData {
    int unit, page, buttons, first;
    double pressScale, releaseScale;
};
// clang-format off
const PageData kPages[] = {
    {1, 1, 6, 0, 1.1, 1.2},
    {1, 2, 6, 6, 1.1, 1.2},
    {2, 1, 7, 0, 1.1, 1.2},
    {2, 2, 5, 7, 1.1, 1.2},
    {3, 1, 5, 0, 0.9, 1},
    {3, 2, 5, 8, 0.9, 1},
    {4, 1, 5, 0, 1.1, 1.2},
    {4, 2, 6, 5, 1.1, 1.2},
    {5, 1, 4, 0, 0.9, 1},
    {5, 2, 4, 4, 0.9, 1},
    {6, 1, 6, 0, 1.1, 1.2},
    {6, 2, 4, 6, 1.1, 1.2},
    {7, 1, 7, 0, 1.1, 1.2},
    {7, 2, 7, 7, 1.1, 1.2},
    {8, 1, 7, 0, 0.9, 1},
    {8, 2, 5, 7, 0.9, 1},
    {9, 1, 6, 0, 1.1, 1.2},
    {9, 2, 8, 6, 1.1, 1.2},
    {10, 1, 6, 0, 1, 1.1},
    {10, 2, 7, 8, 1.1, 1.2},
};
// clang-format on

TEST(PracticePage, EveryPageWiresItsButtonsWithItsFilesAndScales) {
    for (const PageData& d : kPages) {
        SCOPED_TRACE("unit " + std::to_string(d.unit) + " page " + std::to_string(d.page));
        Practice p(d.unit, d.page);
        EXPECT_EQ(p.tryWord(d.buttons), nullptr) << "a button beyond the page's list";
        for (int n = 0; n < d.buttons; ++n) {
            SCOPED_TRACE("word" + std::to_string(n));
            Clip& w = p.word(n);
            EXPECT_EQ(p.h.stage().cursorAt(p.h.aim(w)), stage::Cursor::Hand);
            const std::size_t before = p.mark();
            p.h.press(w);
            // word0 of a page 2 plays the page's first file, not file 0.
            EXPECT_EQ(p.startedSince(before), Files{p.file(d.first + n)});
            expectScale(w, d.pressScale);
            p.h.release(w);
            expectScale(w, d.releaseScale);
        }
        // A pressed button rests at the release scale and shrinks to the press scale on the next press.
        p.h.press(p.word(0));
        expectScale(p.word(0), d.pressScale);
        p.h.release(p.word(0));
        EXPECT_EQ(p.h.audio().opened().size(), p.h.audio().voices().size()) << "every press opens its file anew";
    }
}

TEST(PracticePage, PagesShownAgainPlayOneSoundPerPress) {
    struct Case {
        const char* name;
        int page;
        std::vector<const char*> steps;  // navigator clicks, starting on page 1
        int first;
    };
    const std::vector<Case> cases{
        {"page 1 after next and back", 1, {"next", "back"}, 0},
        {"page 2 after next, back and next", 2, {"next", "back", "next"}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Practice p(1, 1);
        for (const std::string step : c.steps) {
            if (step == "next")
                p.next();
            else
                p.back();
        }
        ASSERT_EQ(p.navigator().currentFrame(), c.page);
        for (int press = 1; press <= 2; ++press) {
            const std::size_t before = p.mark();
            p.h.click(p.word(0));
            EXPECT_EQ(p.startedSince(before), Files{p.file(c.first)}) << "press " << press;
            EXPECT_EQ(p.h.playing(), Files{p.file(c.first)});
        }
    }
}

TEST(PracticePage, PressWithoutSoundOutputSetsTheScaleAndLaterPressesPlay) {
    Practice p(3, 1);
    p.h.audio().setOutput(false);
    p.h.click(p.word(1));
    expectScale(p.word(1), 1);
    EXPECT_TRUE(p.h.playing().empty());
    p.h.audio().setOutput(true);
    const std::size_t before = p.mark();
    p.h.press(p.word(2));
    EXPECT_EQ(p.startedSince(before), Files{p.file(2)});
    expectScale(p.word(2), 0.9);
}

}  // namespace
