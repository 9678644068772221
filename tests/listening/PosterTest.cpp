// The poster page of each unit, through the real module files: its one sound channel, the looks
// its buttons and labels take on presses and releases, the reading button, the slots that play
// another recording, and a fresh page on every load through the unit tab bar.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/CoursePages.h"
#include "course/ModuleTree.h"
#include "listening/PosterPage.h"
#include "stage/InstanceName.h"
#include "stage/Stage.h"
#include "support/CourseDriver.h"
#include "support/Harness.h"

namespace {

using stage::Clip;
using support::describe;

// The looks a number's label can have: blue once its number is pressed, black once a press ends
// over its number, and kPlaced, the default transform, for a label nothing has touched.
const stage::ColorTransform kBlue = stage::ColorTransform::tint(0x0000FF, 1);
const stage::ColorTransform kBlack = stage::ColorTransform::tint(0x000000, 1);
const stage::ColorTransform kPlaced{};

std::string unitFile(int unit, std::string_view sound) {
    return "contents/mainScenes/units/unit" + std::to_string(unit) + "/" + std::string(sound);
}

// The poster of one unit, loaded on its own into the harness's loader.
class Poster {
public:
    // The page classes are registered before the load so that the module's clips can find their
    // scripts as they are built. In the other order the poster would stand there without its
    // script, and script() would throw.
    explicit Poster(int unit) : unit_(unit) {
        app::registerCoursePages(h.stage().classes());
        h.load(course::unitSectionPath(unit, "poster"));
    }

    // Looked up on each call and never kept, so a test always gets the clip that is in the loader
    // now.
    Clip& page() { return h.find("loader/" + std::string(listening::kPosterPageName)); }
    Clip& at(std::string_view name) {
        return h.find("loader/" + std::string(listening::kPosterPageName) + "/" + std::string(name));
    }
    listening::PosterPage& script() {
        auto* s = page().script<listening::PosterPage>();
        if (!s) throw std::runtime_error("the poster page has no script");
        return *s;
    }
    std::string file(std::string_view sound) const { return unitFile(unit_, sound); }
    std::string opening() const { return file(listening::kOpeningSound); }
    std::string reading() const { return file(listening::kReadingSound); }

    // A point on the poster where no button lies: the unit's title on the module's root.
    stage::Point away() {
        const stage::Point p{430, 140};
        // Checked at every use: on a unit where a control covered this point, the test would say
        // so by name instead of quietly pressing that control.
        Clip* hit = h.stage().hitTarget(p);
        EXPECT_FALSE(hit == &page() || page().contains(*hit)) << "a control lies at the point away: " << describe(hit);
        return p;
    }
    void press(std::string_view name) { h.press(at(name)); }
    void release(std::string_view name) { h.release(at(name)); }
    void releaseAway() {
        const stage::Point p = away();
        h.moveTo(p);
        h.releaseAt(p);
    }
    // Presses where no button takes it, so that what follows a release over the reading button can
    // be put down to the release alone.
    void pressAway() {
        const stage::Point p = away();
        h.moveTo(p);
        h.pressAt(p);
    }

    // The file of the voice started last.
    std::string lastStarted() { return h.audio().voices().empty() ? "" : h.audio().voices().back().file; }

    // Public because the tests read the voices and advance the clock directly.
    support::Harness h;

private:
    int unit_;
};

// --- the one channel ---

struct CutCase {
    const char* name;
    std::function<void(Poster&)> act;
    // Whether the opening voice is marked as stopped. In the cases below this goes together with
    // starts: the opening sound is ended only by an action that starts another one.
    bool cuts;
    const char* starts;  // the sound the action starts, relative to the unit's folder; null: none
};

// GoogleTest finds this by the type's namespace and uses it to name the parameter in its output;
// without it the case would be printed as raw bytes.
void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

class OpeningSound : public testing::TestWithParam<CutCase> {};

TEST_P(OpeningSound, IsCutByTheFirstSoundAndByNothingElse) {
    const CutCase& c = GetParam();
    Poster p(2);
    ASSERT_EQ(p.h.playing(), std::vector<std::string>{p.opening()});
    ASSERT_EQ(p.h.audio().voices().size(), 1u);
    EXPECT_GT(p.h.audio().voices()[0].lengthMs, 0) << "no recording at " << p.opening();
    // Lets the opening sound run for a while, so the action meets a sound already under way.
    p.h.tick(10);

    c.act(p);
    // The list keeps each voice in the order it was started, stopped ones included, while
    // playing() names only those still sounding. Entry 0 is therefore the opening sound whatever
    // the action did.
    const auto& voices = p.h.audio().voices();
    EXPECT_EQ(voices[0].stopped, c.cuts);
    if (c.starts) {
        ASSERT_EQ(voices.size(), 2u);
        EXPECT_EQ(voices[1].file, p.file(c.starts));
        EXPECT_GT(voices[1].lengthMs, 0) << "no recording at " << voices[1].file;
        EXPECT_EQ(p.h.playing(), std::vector<std::string>{p.file(c.starts)});
    } else {
        EXPECT_EQ(voices.size(), 1u);
        EXPECT_EQ(p.h.playing(), std::vector<std::string>{p.opening()});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Posters, OpeningSound,
    testing::Values(CutCase{"PressOnAWord", [](Poster& p) { p.press("word2"); }, true, "sounds/main/word2.mp3"},
                    CutCase{"PressOnANumber", [](Poster& p) { p.press("num4"); }, true, "sounds/main/num4.mp3"},
                    CutCase{"ReleaseOverTheReadingButton",
                            [](Poster& p) {
                                p.pressAway();
                                p.release("read0");
                            },
                            true, "sounds/main/read0.mp3"},
                    CutCase{"PressOnTheReadingButton", [](Poster& p) { p.press("read0"); }, false, nullptr},
                    CutCase{"ReleaseOverAWordWithNothingPressed", [](Poster& p) { p.release("word1"); }, false,
                            nullptr},
                    CutCase{"ClickAwayFromTheButtons",
                            [](Poster& p) {
                                p.pressAway();
                                p.releaseAway();
                            },
                            false, nullptr}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST(PosterChannel, EverySoundCutsTheOneBefore) {
    Poster p(5);
    p.press("word1");
    p.release("num2");  // a release starts nothing
    p.press("num2");
    p.pressAway();
    p.release("read0");
    p.press("word3");
    const auto& voices = p.h.audio().voices();
    // The opening sound, word1, num2, the reading and word3. The release over num2 adds nothing,
    // or there would be six.
    ASSERT_EQ(voices.size(), 5u);
    const std::vector<std::string> files{p.opening(), p.file("sounds/main/word1.mp3"), p.file("sounds/main/num2.mp3"),
                                         p.reading(), p.file("sounds/main/word3.mp3")};
    for (std::size_t i = 0; i < voices.size(); ++i) {
        EXPECT_EQ(voices[i].file, files[i]);
        // Only the last voice may still be running: of the five, entries 0 to 3 must be stopped
        // and entry 4 must not.
        EXPECT_EQ(voices[i].stopped, i + 1 < voices.size()) << voices[i].file;
    }
}

// --- looks of buttons and labels ---

enum class Act { Press, Release, PressAway, ReleaseAway };
struct Step {
    Act act;
    // Left empty for the two acts away from the buttons, which need no control.
    const char* control = "";
};

struct LookCase {
    const char* name;
    std::vector<Step> steps;
    // Only the controls named here are compared, so a case lists those it is about and says
    // nothing of the rest.
    std::map<std::string, double> scales;                // buttons and labels by name
    std::map<std::string, stage::ColorTransform> tints;  // labels by name
    // Null leaves the sound unchecked. This differs from CutCase, where null claims that no sound
    // starts.
    const char* lastSound = nullptr;                     // relative to the unit's folder
};

void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }

class PosterLooks : public testing::TestWithParam<LookCase> {};

TEST_P(PosterLooks, FollowPressesAndReleases) {
    const LookCase& c = GetParam();
    Poster p(2);
    for (const Step& s : c.steps) {
        switch (s.act) {
        case Act::Press:
            p.press(s.control);
            break;
        case Act::Release:
            p.release(s.control);
            break;
        case Act::PressAway:
            p.pressAway();
            break;
        case Act::ReleaseAway:
            p.releaseAway();
            break;
        }
    }
    // The looks are compared once, after the last step, so a case shows what a sequence leaves
    // behind and not the states in between.
    for (const auto& [name, scale] : c.scales) {
        EXPECT_DOUBLE_EQ(p.at(name).scaleX(), scale) << name;
        EXPECT_DOUBLE_EQ(p.at(name).scaleY(), scale) << name;
    }
    for (const auto& [name, tint] : c.tints) EXPECT_EQ(p.at(name).colorTransform(), tint) << name;
    if (c.lastSound) {
        EXPECT_EQ(p.lastStarted(), p.file(c.lastSound));
    }
}

// A release does two separate things: the button pressed last goes back to scale 1, and if the
// pointer is over a number, that number's label turns black at 1.1. Press num3 and release over
// num5: num3 rests, t3 stays blue at 1.3, and t5, never pressed, turns black. A release away from
// the buttons does neither, and one over the reading button leaves the pressed word at 1.05.
INSTANTIATE_TEST_SUITE_P(
    Posters, PosterLooks,
    testing::Values(LookCase{"PressAndReleaseOnANumber",
                             {{Act::Press, "num3"}, {Act::Release, "num3"}},
                             {{"num3", 1}, {"t3", 1.1}},
                             {{"t3", kBlack}},
                             "sounds/main/num3.mp3"},
                    LookCase{"PressOnANumberReleaseOverAnother",
                             {{Act::Press, "num3"}, {Act::Release, "num5"}},
                             {{"num3", 1}, {"t3", 1.3}, {"num5", 1}, {"t5", 1.1}},
                             {{"t3", kBlue}, {"t5", kBlack}},
                             "sounds/main/num3.mp3"},
                    LookCase{"NumberReleasedAwayStaysEnlarged",
                             {{Act::Press, "num3"}, {Act::ReleaseAway}, {Act::Press, "num5"}, {Act::Release, "num5"}},
                             {{"num3", 1.1}, {"t3", 1.3}, {"num5", 1}, {"t5", 1.1}},
                             {{"t3", kBlue}, {"t5", kBlack}},
                             "sounds/main/num5.mp3"},
                    LookCase{"SeveralLabelsStayBlue",
                             {{Act::Press, "num1"}, {Act::ReleaseAway}, {Act::Press, "num7"}, {Act::ReleaseAway}},
                             {{"num1", 1.1}, {"num7", 1.1}, {"t1", 1.3}, {"t7", 1.3}, {"t0", 1}},
                             {{"t1", kBlue}, {"t7", kBlue}, {"t0", kPlaced}}},
                    LookCase{"NumberReleasedOverAWord",
                             {{Act::Press, "num4"}, {Act::Release, "word0"}},
                             {{"num4", 1}, {"t4", 1.3}, {"word0", 1}},
                             {{"t4", kBlue}}},
                    LookCase{"WordReleasedOverANumberTurnsThatLabelBlack",
                             {{Act::Press, "word1"}, {Act::Release, "num6"}},
                             {{"word1", 1}, {"num6", 1}, {"t6", 1.1}},
                             {{"t6", kBlack}},
                             "sounds/main/word1.mp3"},
                    LookCase{
                        "WordReleasedAwayStaysEnlarged",
                        {{Act::Press, "word2"}, {Act::ReleaseAway}, {Act::Press, "word5"}, {Act::Release, "word5"}},
                        {{"word2", 1.05}, {"word5", 1}},
                        {},
                        "sounds/main/word5.mp3"},
                    LookCase{"WordReleasedOverTheReadingButton",
                             {{Act::Press, "word2"}, {Act::Release, "read0"}},
                             {{"word2", 1.05}},
                             {},
                             "sounds/main/read0.mp3"},
                    LookCase{"ReleaseWithNothingPressedChangesNothing",
                             {{Act::Release, "num5"}, {Act::Release, "word3"}},
                             {{"num5", 1}, {"t5", 1}, {"word3", 1}},
                             {{"t5", kPlaced}}}),
    [](const auto& tp) { return std::string(tp.param.name); });

// --- the reading button ---

struct ReadCase {
    int unit;
    // Whether the button's animation runs after the release. The reading itself is heard in both
    // cases.
    bool plays;
    double scaleAfter;  // the reading button was given scale 0.5 just before the release
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << "unit " << c.unit; }

class ReadingButton : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadingButton, ReleaseReadsAndSetsItPlayingOrNot) {
    const ReadCase& c = GetParam();
    Poster p(c.unit);
    Clip& read = p.at("read0");
    const double rest = listening::posterRow(c.unit)->readRestScale;
    EXPECT_DOUBLE_EQ(read.scaleX(), rest) << "placed at its rest scale";
    // With a single frame, the checks on the current frame below would hold whether or not the
    // button was animated.
    ASSERT_GT(read.totalFrames(), 1) << "the reading button has no animation";

    // A press on a word resets the reading button: rest scale, stopped on frame 1.
    p.h.tick(3);
    p.press("word0");
    // Time for an animation that had not been stopped to leave frame 1.
    p.h.tick(5);
    EXPECT_DOUBLE_EQ(read.scaleX(), rest);
    EXPECT_EQ(read.currentFrame(), 1);
    EXPECT_FALSE(read.playing());

    // A scale set by hand shows whether the release sets one itself: unit 2 comes back to 1.1,
    // while unit 3 keeps the 0.5.
    read.setScale(0.5);
    p.pressAway();
    p.release("read0");
    EXPECT_EQ(p.h.playing(), std::vector<std::string>{p.reading()});
    EXPECT_DOUBLE_EQ(read.scaleX(), c.scaleAfter);
    EXPECT_DOUBLE_EQ(read.scaleY(), c.scaleAfter);
    // Read before the clock moves on: the release leaves the button on frame 1, and only the ticks
    // that follow tell a running animation from a stopped one.
    EXPECT_EQ(read.currentFrame(), 1);
    p.h.tick(3);
    EXPECT_EQ(read.playing(), c.plays);
    if (c.plays) {
        EXPECT_GT(read.currentFrame(), 1);
    } else {
        EXPECT_EQ(read.currentFrame(), 1);
    }
    EXPECT_EQ(p.h.playing(), std::vector<std::string>{p.reading()});
}

// The unit number alone makes the test's name, and GoogleTest wants each name once, so a unit can
// have only one case here.
INSTANTIATE_TEST_SUITE_P(Posters, ReadingButton,
                         testing::Values(ReadCase{1, false, 1.1},  // stays stopped where the reset left it
                                         ReadCase{2, true, 1.1}, ReadCase{3, true, 0.5},  // no reset on unit 3
                                         ReadCase{6, true, 1.3}, ReadCase{8, true, 0.85}),
                         [](const auto& tp) { return "Unit" + std::to_string(tp.param.unit); });

// --- slots and recordings ---

struct SlotCase {
    int unit;
    const char* control;
    const char* plays;  // relative to the unit's folder
    const char* label;  // the label a number press tints, or null
};

void PrintTo(const SlotCase& c, std::ostream* os) { *os << "unit " << c.unit << " " << c.control; }

class PosterSlots : public testing::TestWithParam<SlotCase> {};

// Presses without releasing, so the label is seen in its pressed look, blue at 1.3, and the
// recording is known to start at the press.
TEST_P(PosterSlots, PlayTheirRecording) {
    const SlotCase& c = GetParam();
    Poster p(c.unit);
    p.press(c.control);
    EXPECT_EQ(p.lastStarted(), p.file(c.plays));
    EXPECT_EQ(p.h.playing(), std::vector<std::string>{p.file(c.plays)});
    if (c.label) {
        EXPECT_EQ(p.at(c.label).colorTransform(), kBlue) << c.label;
        EXPECT_DOUBLE_EQ(p.at(c.label).scaleX(), 1.3) << c.label;
    }
}

// Covers slots whose recording has another number. Units 1 and 6 each have a pair that trade
// places, and in unit 7 word0, word6, word11 and word16 share one file. The label follows the
// button and not the recording: unit 6's num0 plays num1.mp3 but tints t0. Slots such as unit 1's
// word12, which play their own number, guard against shifting too much.
INSTANTIATE_TEST_SUITE_P(
    Posters, PosterSlots,
    testing::Values(
        SlotCase{1, "word0", "sounds/main/word6.mp3", nullptr}, SlotCase{1, "word6", "sounds/main/word0.mp3", nullptr},
        SlotCase{1, "word12", "sounds/main/word12.mp3", nullptr}, SlotCase{1, "num10", "sounds/main/num10.mp3", "t10"},
        SlotCase{1, "num11", "sounds/main/num11.mp3", "t11"}, SlotCase{6, "num0", "sounds/main/num1.mp3", "t0"},
        SlotCase{6, "num1", "sounds/main/num0.mp3", "t1"}, SlotCase{6, "num2", "sounds/main/num2.mp3", "t2"},
        SlotCase{7, "word0", "sounds/main/word0.mp3", nullptr}, SlotCase{7, "word6", "sounds/main/word0.mp3", nullptr},
        SlotCase{7, "word11", "sounds/main/word0.mp3", nullptr},
        SlotCase{7, "word16", "sounds/main/word0.mp3", nullptr},
        SlotCase{7, "word12", "sounds/main/word11.mp3", nullptr},
        SlotCase{7, "word17", "sounds/main/word16.mp3", nullptr},
        SlotCase{7, "word19", "sounds/main/word20.mp3", nullptr},
        SlotCase{7, "word20", "sounds/main/word19.mp3", nullptr},
        SlotCase{7, "word25", "sounds/main/word25.mp3", nullptr},
        SlotCase{10, "word4", "sounds/main/word0.mp3", nullptr},
        SlotCase{10, "word5", "sounds/main/word5.mp3", nullptr}),
    [](const auto& tp) { return "Unit" + std::to_string(tp.param.unit) + "_" + tp.param.control; });

// The text a label shows: its own text field's.
std::string labelText(const Clip& label) {
    // Only direct children are searched, and the first one with text wins. When there is none, the
    // returned words match no label, so the comparison fails with a readable message.
    for (const auto& c : label.children())
        if (c->text()) return c->text()->text();
    return "<no text field>";
}

// A label names in words the number its button shows.
std::string expectedLabel(Poster& p, unsigned n) {
    static const std::vector<std::string> words{"one",   "two",   "three", "four", "five",   "six",
                                                "seven", "eight", "nine",  "ten",  "eleven", "twelve"};
    // The number is read from the button's own text and not taken from n, since a slot's index
    // need not be the number it shows.
    const std::string digits = labelText(p.at("num" + std::to_string(n)));
    const auto number = stage::numberAfter(digits, 0);
    // The list starts at "one", so 12 takes entry 11, "twelve". A zero, a number above 12 or text
    // that is no number gives a phrase no label carries, which makes the caller's comparison fail
    // and shows what the button said.
    return number && *number >= 1 && *number <= words.size() ? words[*number - 1] : "<button shows " + digits + ">";
}

// Every poster as its row says: each button there, with the hand, playing a real recording; no
// control beyond the counts.
TEST(PosterCatalogue, EveryButtonOfEveryPosterPlaysARecording) {
    for (const listening::PosterRow& row : listening::kPosterPages) {
        SCOPED_TRACE("unit " + std::to_string(row.unit));
        // A fresh poster for each row, so no press on one unit affects the next.
        Poster p(row.unit);
        ASSERT_NE(p.page().script<listening::PosterPage>(), nullptr) << "no poster page bound";
        EXPECT_EQ(p.script().soundArray.size(), row.words);
        EXPECT_EQ(p.script().NumSoundArray.size(), row.numbers);
        // An assertion that fails in here leaves only this lambda, so the remaining buttons of the
        // poster are still tried.
        const auto check = [&](const std::string& name, const std::string& sound) {
            Clip& button = p.at(name);
            EXPECT_EQ(p.h.stage().cursorAt(p.h.aim(button)), stage::Cursor::Hand) << name;
            // Press and release together suit both kinds of button: words and numbers start their
            // sound at the press, the reading button at the release. Either way the last voice is
            // the one this button started.
            p.press(name);
            p.release(name);
            ASSERT_FALSE(p.h.audio().voices().empty());
            const auto& v = p.h.audio().voices().back();
            EXPECT_EQ(v.file, p.file(sound)) << name;
            // The path alone would match even if the file were missing; a length above zero shows
            // that a recording was found.
            EXPECT_GT(v.lengthMs, 0) << "no recording for " << name << " at " << v.file;
        };
        for (unsigned n = 0; n < row.words; ++n)
            check("word" + std::to_string(n), listening::wordSoundPath(listening::wordFileOf(row, n)));
        for (unsigned n = 0; n < row.numbers; ++n) {
            check("num" + std::to_string(n), listening::numberSoundPath(listening::numberFileOf(row, n)));
            // Compares two texts on the page itself, the word on the label and the digits on the
            // button.
            EXPECT_EQ(labelText(p.at("t" + std::to_string(n))), expectedLabel(p, n)) << "t" << n;
        }
        check("read0", std::string(listening::kReadingSound));
        // Slots count from 0, so the name built from the count is the first one past the end: with
        // six words, word0 to word5 exist and word6 must not.
        EXPECT_EQ(p.page().child("word" + std::to_string(row.words)), nullptr);
        EXPECT_EQ(p.page().child("num" + std::to_string(row.numbers)), nullptr);
        EXPECT_EQ(p.page().child("read1"), nullptr);
    }
}

TEST(PosterNames, NumbersAreReadWholeAfterThePrefix) {
    struct Case {
        std::string_view name;
        // How many characters come before the number: "word25" with 4 leaves "25".
        std::size_t prefix;
        std::optional<unsigned> n;
    };
    // An empty optional means that no number was read: nothing after the prefix, a sign, or a
    // letter after the digits. "word0" gives a real 0, which must not be confused with that.
    for (const Case& c : {Case{"word25", 4, 25u}, Case{"num11", 3, 11u}, Case{"word0", 4, 0u}, Case{"word", 4, {}},
                          Case{"word-1", 4, {}}, Case{"num1x", 3, {}}, Case{"num+1", 3, {}}})
        EXPECT_EQ(stage::numberAfter(c.name, c.prefix), c.n) << c.name;
}

// --- through the unit menu and the unit tab bar ---

// The course opened as the program opens it.
class Course : public support::CourseDriver {
public:
    // Hosts count from 0, so unit 6 is host 5. If the menu does not open, the second call is not
    // made.
    bool openUnit(int unit) { return openMenu() && openHost(unit - 1); }
    // Fetched anew each time. A reference kept from before a tab click would point at a page that
    // no longer exists.
    Clip& poster() const { return shownChild(listening::kPosterPageName); }
};

// The placed look of every control of a poster page, as the module file gives it.
struct Look {
    // Holds copies keyed by clip name, so a look taken from one page can still be compared after
    // that page is gone.
    std::map<std::string, double> scale;
    std::map<std::string, stage::ColorTransform> color;
    std::map<std::string, int> frame;
};

// Reads the page's direct children, which include the buttons and their labels. Two pages built
// from the same module should give equal maps.
Look lookOf(const Clip& page) {
    Look l;
    for (const auto& c : page.children()) {
        l.scale[c->name()] = c->scaleX();
        l.color[c->name()] = c->colorTransform();
        l.frame[c->name()] = c->currentFrame();
    }
    return l;
}

TEST(PosterTab, ClickWhileShownLoadsThePageAfresh) {
    Course c;
    ASSERT_TRUE(c.openUnit(6));
    const std::string opening = unitFile(6, listening::kOpeningSound);
    const Look placed = lookOf(c.poster());
    EXPECT_DOUBLE_EQ(placed.scale.at("read0"), 1.3);
    EXPECT_EQ(c.h.playing(), std::vector<std::string>{opening});

    // Change every kind of control: a number and its label, a word left enlarged, the reading
    // button set playing.
    c.h.press(*c.poster().child("num3"));
    c.h.releaseAt({430, 140});
    c.h.press(*c.poster().child("word2"));
    c.h.releaseAt({430, 140});
    c.h.press(*c.poster().child("num1"));
    c.h.release(*c.poster().child("num5"));
    c.h.release(*c.poster().child("read0"));
    c.h.tick(2);
    const Look changed = lookOf(c.poster());
    // Without these two checks the later comparison with the placed look would prove nothing,
    // since an untouched page would pass it as well.
    EXPECT_NE(changed.scale, placed.scale);
    EXPECT_NE(changed.color, placed.color);
    ASSERT_EQ(c.h.playing(), std::vector<std::string>{unitFile(6, listening::kReadingSound)});
    // A weak pointer does not keep the page alive, so it expires as soon as the last owner lets
    // go. A shared pointer here would itself make the old page outlive the reload.
    const std::weak_ptr<Clip> oldPage = c.poster().shared_from_this();
    const std::size_t voicesBefore = c.h.audio().voices().size();

    ASSERT_TRUE(c.clickTab(0));
    EXPECT_TRUE(oldPage.expired()) << "the old poster page outlives the reload";
    Clip& fresh = c.poster();
    ASSERT_NE(fresh.script<listening::PosterPage>(), nullptr);
    // The old page had buttons pressed on it; the new script must start without a clip carried
    // over from there.
    EXPECT_EQ(fresh.script<listening::PosterPage>()->currentobj, nullptr);
    // Compared with the look taken before anything was pressed: num3 and word2 had been left
    // enlarged, and t3 and t1 blue, so any state kept across the reload would show.
    const Look now = lookOf(fresh);
    EXPECT_EQ(now.scale, placed.scale);
    EXPECT_EQ(now.color, placed.color);
    EXPECT_EQ(now.frame.at("read0"), 1);
    // The reading was ended with the old module; the opening sound starts again, once.
    EXPECT_EQ(c.h.playing(), std::vector<std::string>{opening});
    const auto& voices = c.h.audio().voices();
    // Exactly one voice more than before the click: the opening sound was started once by the
    // reload, and nothing else was.
    ASSERT_EQ(voices.size(), voicesBefore + 1);
    EXPECT_EQ(voices.back().file, opening);
    EXPECT_EQ(voices.back().startMs, 0);
}

}  // namespace
