// Sounds of a module: paths resolved against the module's folder, a file opened on every request,
// channels that play from a position and stop, completion of decoding and of playback, and the
// silence of files that cannot play.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "stage/Sound.h"
#include "stage/Stage.h"
#include "support/Harness.h"
#include "support/Mp3Info.h"

namespace {

using stage::Event;
using stage::EventType;
using support::Harness;
using support::TempAppDir;

const std::string kReview = "contents/u/unit3/review";
const std::string kWord = "contents/u/unit3/sounds/review/word5.mp3";
// Joined to the folder that holds the module, contents/u/unit3, this gives kWord. The last part of
// kReview names the module itself and takes no part in the path.
const std::string kWordAsAsked = "sounds/review/word5.mp3";

// A module showing one small box.
content::ModuleFile boxModule(const std::string& path) {
    content::ModuleFile m(path);
    m.symbol("Root").shape({content::rect(0, 0, 10, 10, 0x000000)});
    return m;
}

// Counts the events of one type a dispatcher sends, through a listener owned by `owner`.
std::shared_ptr<int> countEvents(stage::EventDispatcher& on, EventType type, stage::Clip& owner) {
    auto n = std::make_shared<int>(0);
    on.addListener(type, owner, "count", [n](Event&) { ++*n; });
    return n;
}

class SoundTest : public ::testing::Test {
protected:
    // The module and the recording have to be on disk before the load. A fatal failure here keeps
    // the test body from running, so the tests use `page` without a check.
    void SetUp() override {
        app.write(boxModule(kReview));
        app.copy("tone.mp3", kWord);
        page = h.load(kReview).content();
        ASSERT_NE(page, nullptr);
    }
    std::shared_ptr<stage::Sound> word() { return h.stage().loadSound(*page, kWordAsAsked); }

    // `h` is built from the path of `app` and members are destroyed in reverse order, so `app` has
    // to stay declared first.
    TempAppDir app;
    Harness h{app.path()};
    stage::Clip* page = nullptr;
    const double toneMs = support::mp3LengthMs(support::testDataDir() / "tone.mp3").value_or(0);
};

TEST_F(SoundTest, ResolvesAgainstTheModuleFolderAndOpensTheFileOnEveryRequest) {
    // The position test plays from 500 ms for another 250 ms and expects the channel still to be
    // playing, so it needs a tone longer than 750 ms.
    ASSERT_GT(toneMs, 900);
    auto first = word();
    auto second = word();
    EXPECT_EQ(h.opened(), (std::vector<std::string>{kWord, kWord}));
    first->play();
    second->play();
    EXPECT_EQ(h.playing(), (std::vector<std::string>{kWord, kWord}));

    // A recording replaced on disk is what the next request gets.
    app.write(kWord, "not audio");
    // The bad file counts as opened, which makes three requests in the list, and only the new
    // sound fails; the one made earlier does not.
    EXPECT_TRUE(word()->failed());
    EXPECT_FALSE(first->failed());
    EXPECT_EQ(h.opened().size(), 3u);
}

TEST_F(SoundTest, PlaysFromAPositionThatAdvancesAndFreezesOnStop) {
    auto channel = word()->play(500);
    ASSERT_NE(channel, nullptr);
    ASSERT_EQ(h.audio().voices().size(), 1u);
    EXPECT_EQ(h.audio().voices()[0].startMs, 500);
    EXPECT_DOUBLE_EQ(channel->position(), 500);
    h.advance(0.25);
    // Time is given in seconds and positions in milliseconds: 500 + 0.25 * 1000 = 750.
    EXPECT_NEAR(channel->position(), 750, 1e-6);
    EXPECT_TRUE(channel->playing());

    channel->stop();
    const double at = channel->position();
    EXPECT_NEAR(at, 750, 1e-6);
    h.advance(0.5);
    EXPECT_EQ(channel->position(), at);
    EXPECT_FALSE(channel->playing());
    EXPECT_TRUE(h.audio().voices()[0].stopped);
    EXPECT_TRUE(h.playing().empty());
}

TEST_F(SoundTest, StopAllSoundsStopsEveryChannelOfEveryModule) {
    app.write(boxModule("contents/other/page"));
    app.copy("tone.mp3", "contents/other/sounds/a.mp3");
    // A path asked for with the stage itself as the clip starts at the application folder, hence a
    // copy there.
    app.copy("tone.mp3", "tone.mp3");
    stage::Clip* other = h.load("contents/other/page").content();
    ASSERT_NE(other, nullptr);
    const std::shared_ptr<stage::SoundChannel> channels[] = {
        word()->play(),
        word()->play(300),
        h.stage().loadSound(*other, "sounds/a.mp3")->play(),
        h.stage().loadSound(h.stage(), "tone.mp3")->play(),
    };
    std::vector<std::shared_ptr<int>> ends;
    for (const auto& c : channels) {
        ASSERT_NE(c, nullptr);
        ends.push_back(countEvents(*c, EventType::SoundComplete, *page));
    }
    EXPECT_EQ(h.playing().size(), 4u);

    h.stage().stopAllSounds();
    EXPECT_TRUE(h.playing().empty());
    // Two seconds outlast the tone, so a channel that was still running unseen would have sent its
    // completion by now.
    h.advance(2);
    for (std::size_t i = 0; i < std::size(channels); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(channels[i]->playing());
        EXPECT_EQ(*ends[i], 0) << "a stopped channel reported reaching its end";
    }
}

TEST_F(SoundTest, SoundCompletesWhenDecodedAndAChannelWhenItReachesTheEnd) {
    // Set before the request, so that decoding takes five ticks: four leave the sound unloaded and
    // the fifth sends Complete.
    h.audio().setDecodeTicks(5);
    auto sound = word();
    auto decoded = countEvents(*sound, EventType::Complete, *page);
    auto channel = sound->play();
    auto stopped = sound->play();
    auto ended = countEvents(*channel, EventType::SoundComplete, *page);
    auto endedStopped = countEvents(*stopped, EventType::SoundComplete, *page);

    h.tick(4);
    EXPECT_EQ(*decoded, 0);
    EXPECT_FALSE(sound->loaded());
    h.tick(1);
    EXPECT_EQ(*decoded, 1);
    EXPECT_TRUE(sound->loaded());
    EXPECT_NEAR(sound->length(), toneMs, 1e-6);

    stopped->stop();
    // The tone's end has to fall between the two checks, that is between 0.5 s and 1.1 s after the
    // five ticks already played.
    h.advance(0.5);
    EXPECT_EQ(*ended, 0);
    h.advance(0.6);
    EXPECT_EQ(*ended, 1);
    EXPECT_FALSE(channel->playing());
    EXPECT_NEAR(channel->position(), toneMs, 1e-6);
    h.advance(1);
    EXPECT_EQ(*ended, 1);
    EXPECT_EQ(*decoded, 1);
    EXPECT_EQ(*endedStopped, 0);
}

TEST_F(SoundTest, CompletionReachesListenersOfASoundAndChannelNobodyKeeps) {
    auto decoded = std::make_shared<int>(0), ended = std::make_shared<int>(0);
    {
        // When the block ends the test holds neither the sound nor the channel, only the counters.
        // Both events must still arrive, so whatever plays them has to keep them alive until then.
        auto sound = word();
        sound->addListener(EventType::Complete, *page, "decoded", [decoded](Event&) { ++*decoded; });
        sound->play()->addListener(EventType::SoundComplete, *page, "ended", [ended](Event&) { ++*ended; });
    }
    h.advance(1.2);
    EXPECT_EQ(*decoded, 1);
    EXPECT_EQ(*ended, 1);
}

TEST_F(SoundTest, AFileThatCannotPlayGivesASilentChannelThatNeverCompletes) {
    app.write("contents/u/unit3/sounds/review/noise.mp3", "not audio at all");
    app.copy("tone.mp3", "contents/u/tone.mp3");  // reachable only by leaving the module folder
    struct Case {
        std::string path;
        std::vector<std::string> opened;
        bool named = false;  // on standard error: only a file the course refuses to open
    };
    // An empty `opened` means no file is opened at all. That goes for a path with `..` in it even
    // where it leads back to word5.mp3 inside the folder, and for an absolute path to that same
    // file; only noise.mp3 is opened and then fails as audio.
    const Case cases[] = {
        {"sounds/review/none.mp3", {}},
        {"sounds/review/noise.mp3", {"contents/u/unit3/sounds/review/noise.mp3"}},
        {"sounds/review", {}, true},  // a folder: refused and named
        {"../tone.mp3", {}},
        {"sounds/../../tone.mp3", {}},
        {"sounds/review/../review/word5.mp3", {}},
        {(app.path() / kWord).string(), {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        h.audio().clearLog();
        testing::internal::CaptureStderr();
        auto sound = h.stage().loadSound(*page, c.path);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(h.opened(), c.opened);
        EXPECT_EQ(err.find("english-course: contents/u/unit3/" + c.path + " is a folder") != std::string::npos, c.named)
            << err;
        if (!c.named) {
            EXPECT_EQ(err, "");
        }
        EXPECT_TRUE(sound->failed());
        auto decoded = countEvents(*sound, EventType::Complete, *page);
        auto channel = sound->play();
        // The channel exists though nothing plays, unlike the null given when there is no audio
        // output, so listeners can be added to it.
        ASSERT_NE(channel, nullptr);
        auto ended = countEvents(*channel, EventType::SoundComplete, *page);
        h.advance(2);
        EXPECT_FALSE(channel->playing());
        EXPECT_EQ(channel->position(), 0);
        EXPECT_EQ(*decoded, 0);
        EXPECT_EQ(*ended, 0);
        EXPECT_TRUE(h.audio().voices().empty());
    }
}

TEST_F(SoundTest, WithoutAudioOutputPlayGivesNoChannel) {
    h.audio().setOutput(false);
    EXPECT_EQ(word()->play(), nullptr);
    // The missing output decides before the missing file does: with output on, the same request
    // would give a silent channel.
    EXPECT_EQ(h.stage().loadSound(*page, "sounds/none.mp3")->play(), nullptr);
    EXPECT_TRUE(h.audio().voices().empty());
}

TEST_F(SoundTest, PlaysAtOnceWhileItsFileIsStillDecoding) {
    // Thirty ticks of decoding against the ten run below keep the sound unloaded for the whole
    // test.
    h.audio().setDecodeTicks(30);
    auto sound = word();
    auto decoded = countEvents(*sound, EventType::Complete, *page);
    auto channel = sound->play();
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(h.playing(), std::vector<std::string>{kWord});
    EXPECT_FALSE(sound->loaded());
    h.tick(10);
    EXPECT_EQ(*decoded, 0);
    EXPECT_TRUE(channel->playing());
    EXPECT_GT(channel->position(), 0);
}

}  // namespace
