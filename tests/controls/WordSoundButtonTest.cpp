// The forms of the word-sound buttons that the practice pages do not use: the release target is
// the button pressed last, the number is read from one digit, and a press stops only the page's
// own channel. A small module of its own, with a list that starts at file 5.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "controls/WordSoundButtons.h"
#include "stage/Script.h"
#include "stage/Stage.h"
#include "support/Harness.h"

namespace {

using controls::NumberReading;
using stage::Clip;
using Files = std::vector<std::string>;

class WordPage final : public stage::Script {
public:
    void onFrame(int frame) override {
        if (frame != 1) return;
        wordButtons.resetWordSounds();
        wordButtons.soundArray = controls::numberedWordSounds("review", 5, 4);
        wordButtons.wireWordButtons(clip());
    }

    controls::WordSoundButtons wordButtons{{.pressScale = 1.05, .releaseScale = 1}};
};

// Five buttons for four paths, and a choice that is not a word button.
content::ModuleFile pageModule() {
    content::ModuleFile m("page");
    content::Symbol& root = m.symbol("Root", "WordPage");
    for (int n = 0; n < 5; ++n) root.instance("Btn", "word" + std::to_string(n), 100 + n * 150, 100);
    root.instance("Btn", "choice", 100, 400);
    m.symbol("Btn").shape({content::rect(-50, -30, 100, 60, 0xffcc00)});
    return m;
}

class WordSoundButtonTest : public ::testing::Test {
protected:
    WordSoundButtonTest() {
        app.write(pageModule());
        for (int k = 5; k <= 9; ++k) app.copy("tone.mp3", "sounds/review/word" + std::to_string(k) + ".mp3");
        app.copy("tone.mp3", "sounds/open.mp3");
        h.stage().classes().add<WordPage>("page", "WordPage");
        h.load("page");
    }
    Clip& at(const std::string& name) { return h.find("loader/" + name); }
    double scale(const std::string& name) { return at(name).scaleX(); }

    support::TempAppDir app;
    support::Harness h{app.path()};
};

TEST_F(WordSoundButtonTest, ReleaseOverAnyWordButtonRescalesTheButtonPressedLast) {
    h.press(at("word1"));
    h.release(at("word2"));
    EXPECT_DOUBLE_EQ(scale("word1"), 1);
    EXPECT_DOUBLE_EQ(scale("word2"), 1) << "the button released over keeps its scale";

    h.press(at("word3"));
    h.release(at("choice"));
    EXPECT_DOUBLE_EQ(scale("word3"), 1.05) << "a release away from the word buttons changes nothing";
    h.press(at("choice"));
    h.release(at("word0"));
    EXPECT_DOUBLE_EQ(scale("word3"), 1);
    EXPECT_DOUBLE_EQ(scale("word0"), 1);
}

TEST_F(WordSoundButtonTest, PressStopsOnlyThePagesChannelAndPlaysEntryN) {
    h.stage().loadSound(at("word0"), "sounds/open.mp3")->play();  // a sound not of the page's own channel
    h.press(at("word0"));
    EXPECT_EQ(h.playing(), (Files{"sounds/open.mp3", "sounds/review/word5.mp3"}));
    h.press(at("word3"));
    EXPECT_EQ(h.playing(), (Files{"sounds/open.mp3", "sounds/review/word8.mp3"}));

    // word4 has no path: it is not wired.
    const std::size_t voices = h.audio().voices().size();
    EXPECT_EQ(h.stage().cursorAt(h.aim(at("word4"))), stage::Cursor::Arrow);
    h.press(at("word4"));
    EXPECT_EQ(h.audio().voices().size(), voices);
    EXPECT_DOUBLE_EQ(scale("word4"), 1);
}

TEST(WordNumber, ReadsOneDigitOrAllDigits) {
    struct Case {
        const char* name;
        NumberReading reading;
        std::optional<std::uint32_t> n;
    };
    for (const Case& c :
         {Case{"word0", NumberReading::OneDigit, 0}, Case{"word12", NumberReading::OneDigit, 1},
          Case{"word12", NumberReading::AllDigits, 12}, Case{"word25", NumberReading::AllDigits, 25},
          Case{"word", NumberReading::AllDigits, std::nullopt}, Case{"word1a", NumberReading::AllDigits, std::nullopt},
          Case{"btn1", NumberReading::OneDigit, std::nullopt}}) {
        EXPECT_EQ(controls::readWordNumber(c.name, c.reading), c.n) << c.name;
    }
}

}  // namespace
