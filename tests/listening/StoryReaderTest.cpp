// The story reader of the five story modules, driven as a learner does: its page buttons, the
// Play, Pause and Stop buttons and the seek handle, through real hit testing on the real modules.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/CoursePages.h"
#include "course/ModuleTree.h"
#include "listening/StoryReader.h"
#include "stage/Color.h"
#include "support/Harness.h"

namespace {

using stage::Clip;
using stage::EventType;
using Voice = support::RecordingAudioDevice::Voice;

// Path from the loaded module's root; control() puts a child's name after it, so "play_btn" is
// looked up as "loader/container_mc_1/play_btn".
constexpr std::string_view kReader = "loader/container_mc_1";

// "contents/mainScenes/story/sounds/story2/word1.mp3": a recording as the audio device names it.
std::string storySound(int story, std::string_view name) {
    return "contents/mainScenes/story/sounds/story" + std::to_string(story) + "/" + std::string(name) + ".mp3";
}
// Pages count from 1 but the recordings from 0: page 3 of story 2 is ".../story2/word2.mp3".
std::string narration(int story, int page) { return storySound(story, "word" + std::to_string(page - 1)); }

// One story module loaded into the harness, with the reader's controls at hand.
class Story {
public:
    explicit Story(int story = 1, const std::filesystem::path& appDir = support::courseAppDir())
        : number(story), h(appDir) {
        // Registered before the load, so that the clips the module creates can get their scripts;
        // reader() depends on the script being there.
        app::registerCoursePages(h.stage().classes());
        h.load(course::storyPath(story));
    }

    Clip& control(std::string_view name) { return h.find(std::string(kReader) + "/" + std::string(name)); }
    Clip& handle() { return control("_trackBar"); }
    listening::container_mc_1& reader() { return *h.find(kReader).script<listening::container_mc_1>(); }
    void click(std::string_view name) { h.click(control(name)); }
    // Each turn is a real click, so the button has to be enabled for all of them: "back_mc" takes
    // none on page one, nor does "next_mc" on the last.
    void turn(std::string_view button, int times) {
        for (int i = 0; i < times; ++i) click(button);
    }

    // The voices of one file, in the order they started.
    std::vector<Voice> voicesOf(const std::string& file) {
        // The device's list also holds voices that have ended. A resume or a seek adds a voice of
        // its own, so the size of the result tells how often the file was started, not how often
        // it was loaded.
        std::vector<Voice> out;
        for (const Voice& v : h.audio().voices())
            if (v.file == file) out.push_back(v);
        return out;
    }
    Voice lastVoiceOf(const std::string& file) {
        auto all = voicesOf(file);
        // This check does not end the test, so the line below hands back an empty Voice instead of
        // calling back() on an empty vector.
        EXPECT_FALSE(all.empty()) << "no voice of " << file;
        return all.empty() ? Voice{} : all.back();
    }
    // True only while the file is sounding now; voicesOf() also finds what was heard earlier.
    bool heard(const std::string& file) {
        auto now = h.playing();
        return std::find(now.begin(), now.end(), file) != now.end();
    }
    // Plays the page's narration until it has loaded, stops it and presses on the handle, which
    // rests at the left; the point pressed.
    stage::Point holdStoppedHandle() {
        click("play_btn");
        // The handle is wired only once the narration has loaded, so a press without these ticks
        // would grab nothing. Stop then returns the handle to the left and leaves it wired.
        h.tick(2);
        click("stop_btn");
        const stage::Point grab = h.aim(handle());
        h.pressAt(grab);
        // Later moves are given as offsets from this point. One voice of the narration exists by
        // now, so the seek that ends the hold makes the second.
        return grab;
    }
    // Both buttons are checked, as the two share one role: showing both or neither fails here and
    // in pauseShown().
    bool playShown() { return control("play_btn").visible() && !control("pause_btn").visible(); }
    bool pauseShown() { return control("pause_btn").visible() && !control("play_btn").visible(); }
    // The look and the mouse setting are tested together, since a button that is only darkened
    // would still take clicks.
    bool dimmedAndOff(Clip& button) {
        return button.colorTransform() == stage::ColorTransform::brightness(-0.3) && !button.mouseEnabled();
    }
    bool lit(Clip& button) { return button.colorTransform().identity() && button.mouseEnabled(); }

    int number;
    support::Harness h;
};

TEST(StoryReader, OpensOnPageOneWithTheOpeningSoundAndPlayShown) {
    for (int story = 1; story <= course::kStories; ++story) {
        SCOPED_TRACE("story " + std::to_string(story));
        Story s(story);
        EXPECT_EQ(s.h.find(kReader).currentFrame(), 1);
        EXPECT_TRUE(s.heard(storySound(story, "add")));
        EXPECT_TRUE(s.playShown());
        EXPECT_TRUE(s.dimmedAndOff(s.control("back_mc")));
        EXPECT_TRUE(s.lit(s.control("next_mc")));
        for (const char* name : {"next_mc", "play_btn", "stop_btn"})
            EXPECT_EQ(s.h.stage().cursorAt(s.h.aim(s.control(name))), stage::Cursor::Arrow) << name;

        // The seek bar lies on top of the reader's children, the handle above the track.
        Clip& reader = s.h.find(kReader);
        // Has to stop the test: with fewer than two children the unsigned index numChildren() - 2
        // below would wrap round to a huge number.
        ASSERT_GE(reader.numChildren(), 2u);
        EXPECT_EQ(reader.childAt(reader.numChildren() - 1), &s.handle());
        EXPECT_EQ(reader.childAt(reader.numChildren() - 2), &s.control("Rect"));
        EXPECT_EQ(s.control("Rect").bounds(reader), (stage::Rect{398, 645, 330, 25}));
        // The handle is 2 higher than the track and its left edge starts on the track's, at 398.
        // Its x() is measured from there, not from the reader's edge: x 0 is the start and x 330
        // puts its left edge at 728, where the track ends.
        EXPECT_EQ(s.handle().bounds(reader), (stage::Rect{398, 643, 10, 28}));
        EXPECT_EQ(s.handle().x(), 0);
        EXPECT_FALSE(s.reader().tracking());
    }
}

TEST(StoryReader, PageTurnsBeforeTheFirstPlayStopNothingAndPlayNarratesThePageShown) {
    for (int story = 1; story <= course::kStories; ++story) {
        SCOPED_TRACE("story " + std::to_string(story));
        Story s(story);
        s.turn("next_mc", 2);
        EXPECT_EQ(s.h.find(kReader).currentFrame(), 3);
        EXPECT_TRUE(s.heard(storySound(story, "add")));
        // Still the first voice: the opening sound has run on through both page turns and was not
        // started again.
        EXPECT_EQ(s.voicesOf(storySound(story, "add")).size(), 1u);

        s.click("play_btn");
        EXPECT_FALSE(s.heard(storySound(story, "add")));
        EXPECT_TRUE(s.heard(narration(story, 3)));
        EXPECT_EQ(s.lastVoiceOf(narration(story, 3)).startMs, 0);
        EXPECT_TRUE(s.pauseShown());
        // Long enough that a seek or a pause part-way can be heard.
        EXPECT_GT(s.lastVoiceOf(narration(story, 3)).lengthMs, 3000);
    }
}

TEST(StoryReader, FreshPlayIsHeardOnceAndPauseThenPlayResumesIt) {
    Story s;
    s.click("play_btn");
    s.h.tick(3);  // the file has loaded: tracking and the handle's wiring start, no second copy
    EXPECT_EQ(s.voicesOf(narration(1, 1)).size(), 1u);
    EXPECT_TRUE(s.reader().tracking());
    EXPECT_TRUE(s.handle().hasListener(EventType::Press, "onMousedown"));
    s.h.advance(1);
    const double x = s.handle().x();
    EXPECT_GT(x, 0);
    EXPECT_EQ(s.h.stage().cursorAt(s.h.aim(s.handle())), stage::Cursor::Hand);

    s.click("pause_btn");
    EXPECT_TRUE(s.playShown());
    EXPECT_FALSE(s.heard(narration(1, 1)));
    // Read after the pause, so it is the point at which the resumed voice has to start.
    const double pausedAt = s.lastVoiceOf(narration(1, 1)).positionMs;
    s.h.advance(0.5);
    EXPECT_EQ(s.handle().x(), x);  // tracking goes on, the handle stands still
    EXPECT_TRUE(s.reader().tracking());

    const auto opened = s.h.opened().size();
    s.click("play_btn");
    EXPECT_EQ(s.h.opened().size(), opened);  // the paused narration is resumed, not loaded anew
    // The resume shows as a second voice of the same file, although nothing was opened for it.
    EXPECT_EQ(s.voicesOf(narration(1, 1)).size(), 2u);
    EXPECT_DOUBLE_EQ(s.lastVoiceOf(narration(1, 1)).startMs, pausedAt);
    EXPECT_TRUE(s.pauseShown());
}

TEST(StoryReader, PauseThenNextThenPlayStartsTheNextPageAtItsBeginning) {
    Story s;
    s.click("next_mc");
    s.click("play_btn");
    s.h.advance(1.5);
    s.click("pause_btn");
    ASSERT_GT(s.handle().x(), 0);

    s.click("next_mc");
    // A page turn drops the paused position: without that, Play would resume page two's narration
    // or start page three's part-way.
    EXPECT_EQ(s.handle().x(), 0);
    EXPECT_TRUE(s.playShown());
    EXPECT_FALSE(s.reader().tracking());
    s.click("play_btn");
    EXPECT_EQ(s.lastVoiceOf(narration(1, 3)).startMs, 0);
    EXPECT_TRUE(s.heard(narration(1, 3)));
    EXPECT_FALSE(s.heard(narration(1, 2)));
    s.h.tick();
    // One tick moves the handle only a little from the left, so it follows the new narration and
    // does not jump to where page two's stood.
    EXPECT_LT(s.handle().x(), 2);
}

TEST(StoryReader, BackToPageOneRestartsTheOpeningSoundAndDimsBack) {
    Story s;
    s.click("next_mc");
    s.click("play_btn");
    s.h.advance(1);
    s.click("back_mc");

    EXPECT_EQ(s.h.find(kReader).currentFrame(), 1);
    EXPECT_FALSE(s.heard(narration(1, 2)));
    // One voice from the opening of the module and one from the return to page one.
    EXPECT_EQ(s.voicesOf(storySound(1, "add")).size(), 2u);
    EXPECT_EQ(s.lastVoiceOf(storySound(1, "add")).startMs, 0);
    s.h.advance(0.5);
    EXPECT_TRUE(s.heard(storySound(1, "add")));
    Clip& back = s.control("back_mc");
    EXPECT_TRUE(s.dimmedAndOff(back));
    // Clicks go past the dimmed button: a hit test at its own origin finds something else.
    EXPECT_NE(s.h.stage().hitTarget(back.localToGlobal({0, 0})), &back);
    EXPECT_TRUE(s.lit(s.control("next_mc")));
    EXPECT_TRUE(s.playShown());
    // One seek bar, drawn anew, with its handle at the left.
    Clip& reader = s.h.find(kReader);
    // Counted among the children, because a look-up by name gives one clip and would not reveal a
    // second bar left from the earlier page.
    EXPECT_EQ(std::count_if(reader.children().begin(), reader.children().end(),
                            [](const auto& c) { return c->name() == "_trackBar"; }),
              1);
    EXPECT_EQ(s.handle().x(), 0);

    s.click("play_btn");
    EXPECT_FALSE(s.heard(storySound(1, "add")));
    EXPECT_EQ(s.lastVoiceOf(narration(1, 1)).startMs, 0);
    EXPECT_TRUE(s.heard(narration(1, 1)));
}

// No narration has been loaded yet, so Stop has only the opening sound to end and must cope
// without the rest.
TEST(StoryReader, StopBeforeAnyPlayEndsTheOpeningSound) {
    Story s;
    s.click("stop_btn");
    EXPECT_FALSE(s.heard(storySound(1, "add")));
    EXPECT_TRUE(s.playShown());
    EXPECT_EQ(s.handle().x(), 0);
    EXPECT_FALSE(s.reader().tracking());
}

TEST(StoryReader, StopThenPlayPlaysThePageAgainFromItsBeginning) {
    Story s;
    s.click("play_btn");
    s.h.advance(1.5);
    s.click("stop_btn");
    EXPECT_EQ(s.handle().x(), 0);
    EXPECT_FALSE(s.reader().tracking());
    const auto opened = s.h.opened().size();
    s.click("play_btn");
    // Stop, unlike Pause, gives the narration up: the next Play opens the file once more and
    // starts at 0.
    EXPECT_EQ(s.h.opened().size(), opened + 1);
    EXPECT_EQ(s.lastVoiceOf(narration(1, 1)).startMs, 0);
}

TEST(StoryReader, ReleasingTheHandlePlaysFromItsPoint) {
    struct Case {
        double x;
        double fraction;  // of the narration's length
        bool heard;
    };
    // The fraction is x over the track's 330: 165 gives 0.5 and 66 gives 0.2. At 330 the voice
    // starts at the very end of the recording, so it is counted among the voices but is not heard.
    for (const Case& c : {Case{165, 0.5, true}, Case{330, 1, false}, Case{66, 0.2, true}}) {
        SCOPED_TRACE("x " + std::to_string(c.x));
        Story s;
        s.click("play_btn");
        s.h.tick(2);
        s.click("stop_btn");  // the handle rests at the left and stays wired
        ASSERT_EQ(s.handle().x(), 0);
        s.h.drag(s.handle(), c.x, 0);
        EXPECT_DOUBLE_EQ(s.handle().x(), c.x);
        const Voice v = s.lastVoiceOf(narration(1, 1));
        // The first voice is from Play before the Stop, the second from the release of the handle.
        EXPECT_EQ(s.voicesOf(narration(1, 1)).size(), 2u);
        EXPECT_NEAR(v.startMs, v.lengthMs * c.fraction, 1e-6);
        EXPECT_EQ(s.heard(narration(1, 1)), c.heard);
        EXPECT_TRUE(s.playShown());  // a seek leaves the buttons as they are
    }
}

TEST(StoryReader, ASeekAfterPauseMovesTheHandleOn) {
    Story s;
    s.click("play_btn");
    s.h.advance(1);
    s.click("pause_btn");
    const double from = s.handle().x();
    // The drag is relative: the handle ends 100 to the right of where the pause left it.
    s.h.drag(s.handle(), 100, 0);
    EXPECT_TRUE(s.heard(narration(1, 1)));
    EXPECT_TRUE(s.playShown());
    s.h.advance(0.5);
    // Pause leaves tracking on, so once the seek has started the sound the handle moves past the
    // point of release by itself.
    EXPECT_GT(s.handle().x(), from + 100);
}

TEST(StoryReader, TheHeldHandleStaysOnTheTrack) {
    struct Move {
        double dx, dy;
        double x;
    };
    Story s;
    Clip& handle = s.handle();
    const stage::Point grab = s.holdStoppedHandle();
    EXPECT_FALSE(s.heard(narration(1, 1)));
    // Each offset counts from the grab point, not from the move before. The handle takes the
    // horizontal part, held between 0 and 330: -200 gives 0 and 500 gives 330. The 100 after -200
    // gives exactly 100, so an overshoot is not carried over.
    for (const Move& m : {Move{-200, 50, 0}, Move{100, -80, 100}, Move{500, 30, 330}, Move{330, 200, 330},
                          Move{-1000, -300, 0}, Move{165, 0, 165}}) {
        s.h.moveTo({grab.x + m.dx, grab.y + m.dy});
        EXPECT_DOUBLE_EQ(handle.x(), m.x) << m.dx << "," << m.dy;
        // The vertical part of a move is ignored, however far the pointer strays from the bar.
        EXPECT_EQ(handle.y(), 0);
        EXPECT_EQ(handle.height(), 28);
    }
    s.h.releaseAt({grab.x + 165, grab.y});
    EXPECT_TRUE(s.heard(narration(1, 1)));
}

// The handle lets go at a release away from the bar, and when the pointer or the focus goes, as
// at a release on it: the narration plays from the handle's point and the pointer leads it no more.
TEST(StoryReader, ASeekEndsWhereverTheButtonComesUpOrThePointerGoes) {
    for (const bool lost : {false, true}) {
        SCOPED_TRACE(lost ? "pointer lost" : "released off the bar");
        Story s;
        Clip& handle = s.handle();
        const stage::Point grab = s.holdStoppedHandle();
        const stage::Point away{grab.x + 165, grab.y - 300};
        s.h.moveTo(away);
        // The pointer is 300 above the bar here and still leads the handle sideways, so both
        // endings start from the middle of the track.
        ASSERT_DOUBLE_EQ(handle.x(), 165);
        if (lost)
            s.h.stage().pointerLost();
        else
            s.h.releaseAt(away);

        EXPECT_EQ(s.h.stage().dragged(), nullptr);
        EXPECT_EQ(s.voicesOf(narration(1, 1)).size(), 2u);
        const Voice v = s.lastVoiceOf(narration(1, 1));
        // 165 of 330 is half the track, hence half the narration's length.
        EXPECT_NEAR(v.startMs, v.lengthMs * 0.5, 1e-6);
        EXPECT_TRUE(s.heard(narration(1, 1)));
        EXPECT_TRUE(s.playShown());
        s.h.moveTo({grab.x + 60, grab.y});
        s.h.tick();
        // The value is exact although the narration plays: Stop had ended the tracking, so neither
        // the pointer at 60 nor the sound moves the handle.
        EXPECT_DOUBLE_EQ(handle.x(), 165) << "the handle still follows the pointer";
        // The seek is over: a later click elsewhere starts nothing.
        s.h.pressAt(away);
        s.h.releaseAt(away);
        EXPECT_EQ(s.voicesOf(narration(1, 1)).size(), 2u);
        EXPECT_TRUE(s.heard(narration(1, 1)));
    }
}

TEST(StoryReader, TheLastPageDimsNextAndBackRestoresIt) {
    Story s;
    // From page one this leads to the last page but one, where Next must still be lit; the single
    // click after it makes the step that dims it. With eight pages that is six turns to page 7,
    // then one to page 8.
    s.turn("next_mc", listening::container_mc_1::kPages - 2);
    EXPECT_TRUE(s.lit(s.control("next_mc")));
    s.click("next_mc");
    EXPECT_EQ(s.h.find(kReader).currentFrame(), listening::container_mc_1::kPages);
    EXPECT_TRUE(s.dimmedAndOff(s.control("next_mc")));
    EXPECT_TRUE(s.lit(s.control("back_mc")));
    EXPECT_EQ(s.h.stage().cursorAt(s.h.aim(s.control("back_mc"))), stage::Cursor::Arrow);
    s.click("play_btn");
    EXPECT_TRUE(s.heard(narration(1, 8)));
    s.click("back_mc");
    EXPECT_TRUE(s.lit(s.control("next_mc")));
    // Turning back silences the narration of the page that is left.
    EXPECT_FALSE(s.heard(narration(1, 8)));
}

TEST(StoryReader, ANarrationThatCannotLoadShowsPauseAndNeverTracks) {
    support::TempAppDir app;
    const std::filesystem::path stories = std::filesystem::path("contents/mainScenes/story");
    // The copy below creates only the last folder of its target, so the folders above it must
    // exist first.
    std::filesystem::create_directories(app.path() / stories);
    std::filesystem::copy(support::courseAppDir() / stories, app.path() / stories,
                          std::filesystem::copy_options::recursive);
    // remove() returns false when there was no such file, so this also proves that page two's
    // recording, "word1.mp3", was in the copy under that name.
    ASSERT_TRUE(std::filesystem::remove(app.path() / narration(1, 2)));

    Story s(1, app.path());
    s.click("next_mc");
    s.click("play_btn");
    s.h.advance(1);
    // Play swaps the buttons without waiting for the load, so a failed load leaves Pause showing;
    // tracking and the handle's wiring wait for a load that succeeds.
    EXPECT_TRUE(s.pauseShown());
    EXPECT_FALSE(s.reader().tracking());
    EXPECT_FALSE(s.handle().hasListener(EventType::Press, "onMousedown"));
    // Play has ended the opening sound as well, so nothing at all is playing.
    EXPECT_TRUE(s.h.playing().empty());
    EXPECT_EQ(s.handle().x(), 0);

    // The learner goes on: Pause, Stop and the other pages still work.
    s.click("pause_btn");
    EXPECT_TRUE(s.playShown());
    s.click("play_btn");
    // Stop is tried after a second failed Play, with no narration to end.
    s.click("stop_btn");
    s.click("next_mc");
    s.click("play_btn");
    EXPECT_TRUE(s.heard(narration(1, 3)));
}

}  // namespace
