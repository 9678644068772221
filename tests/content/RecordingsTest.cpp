// What the recordings say, as the content build writes it for the speech synthesizer: every phrase
// is speech a child can follow, never a placeholder or a stray mark.
#include <gtest/gtest.h>

#include <regex>

#include "ModuleWriter.h"
#include "support/Harness.h"
#include "support/Shown.h"

namespace {

TEST(Recordings, EveryPhraseIsCleanSpeech) {
    const auto phrases = support::recordingPhrases(support::courseAppDir());
    ASSERT_GT(phrases.size(), 400u) << "recordings.txt is missing or cut short";
    const std::regex placeholder(R"(\b(Word|Item|Choice|Page) [0-9]+\b)");
    const std::regex strayMark(R"([!?.,]\.|\.\.|  |^ | $)");
    for (const auto& [file, phrase] : phrases) {
        SCOPED_TRACE(file);
        EXPECT_FALSE(phrase.empty());
        EXPECT_FALSE(std::regex_search(phrase, placeholder)) << phrase;
        EXPECT_FALSE(std::regex_search(phrase, strayMark)) << phrase;
    }
}

struct Joined {
    std::initializer_list<std::string_view> parts;
    const char* spoken;
};

TEST(Recordings, SentencesEndWithOneMark) {
    const Joined cases[] = {
        {{"Unit 5", "At Sami's House!", "Listen and point."}, "Unit 5. At Sami's House! Listen and point."},
        {{"Unit 10", "What Can You Do?", "Listen"}, "Unit 10. What Can You Do? Listen."},
        {{"Story one", "", "Look."}, "Story one. Look."},
    };
    for (const Joined& c : cases) EXPECT_EQ(content::spokenSentences(c.parts), c.spoken);
}

}  // namespace
