// Word-sound buttons on a real exercise page (unit 1 review `exe_d_20`: word0 to word3 play
// "sounds/review/word5.mp3" to "word8.mp3", pressed 1.05, released 1): the release rules, one
// sound per press after try-again, and a missing recording.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "CoursePage.h"
#include "exercises/choice/ChoiceCatalogue.h"
#include "exercises/choice/SingleChoice.h"
#include "support/Harness.h"

namespace {

using stage::Clip;

const std::string kUnitFolder = "contents/mainScenes/units/unit1";
const std::string kSounds = kUnitFolder + "/sounds/review/";

// The review module of unit 1 opened and turned to `exe_d_20`.
class WordSoundPage : public testing::Test {
protected:
    explicit WordSoundPage(std::filesystem::path appDir = support::courseAppDir()) : p(std::move(appDir)) {}

    void SetUp() override {
        const auto rows = exercises::choicePagesOf(1, "review");
        const auto it = std::find_if(rows.begin(), rows.end(), [](auto& r) { return r.className == "exe_d_20"; });
        ASSERT_NE(it, rows.end());
        p.open(*it);
        page = &p.page();
        h.tick(2);
    }

    Clip& word(int n) { return p.word(n); }
    std::size_t voices() { return p.mark(); }

    choicetest::CoursePage p;
    support::Harness& h = p.h;
    Clip* page = nullptr;
};

TEST_F(WordSoundPage, ReleaseRescalesTheButtonPressedLastWhereverThePressWas) {
    h.press(word(1));
    EXPECT_DOUBLE_EQ(word(1).scaleX(), 1.05);
    EXPECT_EQ(h.playing().back(), kSounds + "word6.mp3");

    // Released away from every word button: it stays at the press scale.
    h.releaseAt({512, 120});
    EXPECT_DOUBLE_EQ(word(1).scaleX(), 1.05);

    // A later release over another word button rests the button pressed last, not that one.
    h.release(word(3));
    EXPECT_DOUBLE_EQ(word(1).scaleX(), 1);
    EXPECT_DOUBLE_EQ(word(3).scaleX(), 1);

    h.press(word(0));
    h.release(word(2));
    EXPECT_DOUBLE_EQ(word(0).scaleY(), 1);
    EXPECT_EQ(h.playing().back(), kSounds + "word5.mp3");
}

TEST_F(WordSoundPage, OneSoundPerPressAfterTryAgain) {
    for (const char* choice : {"ch12", "ch21", "ch31"}) h.click(*page->child(choice));
    h.click(*page->child("checkBtn"));
    auto* script = page->script<exercises::SingleChoice>();
    ASSERT_NE(script, nullptr);
    ASSERT_NE(script->fullAnswer, nullptr);
    h.click(*script->fullAnswer->child("exitTry"));
    h.click(*page->child("againBtn"));

    const std::size_t before = voices();
    h.press(word(2));
    h.release(word(2));
    EXPECT_EQ(voices(), before + 1);
    EXPECT_EQ(h.playing(), std::vector<std::string>{kSounds + "word7.mp3"});
}

// A copy of unit 1's folder whose first review recording is missing; made before the page opens.
struct UnitCopyWithoutARecording {
    UnitCopyWithoutARecording() {
        const auto to = app.path() / kUnitFolder;
        std::filesystem::create_directories(to);
        std::filesystem::copy(support::courseAppDir() / kUnitFolder, to, std::filesystem::copy_options::recursive);
        std::filesystem::remove(app.path() / kSounds / "word5.mp3");
    }
    support::TempAppDir app;
};

class WordSoundPageWithoutARecording : private UnitCopyWithoutARecording, public WordSoundPage {
protected:
    WordSoundPageWithoutARecording() : WordSoundPage(app.path()) {}
};

TEST_F(WordSoundPageWithoutARecording, IsSilentAndTheNextPressPlays) {
    h.stage().stopAllSounds();
    h.press(word(0));
    h.release(word(0));
    h.tick(10);
    EXPECT_TRUE(h.playing().empty());
    EXPECT_DOUBLE_EQ(word(0).scaleX(), 1);

    h.press(word(1));
    EXPECT_EQ(h.playing(), std::vector<std::string>{kSounds + "word6.mp3"});
}

}  // namespace
