// The posters' and practice pages' buttons say what they show: pressing each button plays a
// recording whose phrase (in the recordings list) is the word drawn on it, or, for a poster's
// number button, the word of the label beneath it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "course/ModuleTree.h"
#include "listening/Listening.h"
#include "listening/PosterPage.h"
#include "listening/PracticeTable.h"
#include "shell/Shell.h"
#include "support/Harness.h"
#include "support/Shown.h"

namespace {

using stage::Clip;

// Runs each test once per unit, on that unit's real module. The constructor reads the recordings
// list and registers the classes, which must happen before a test loads a module. The tests then
// walk the buttons named by the poster or practice table, and said() turns a press into a phrase
// by looking up the file it started. That phrase is compared with the text drawn on the button or
// on its label.
class ShownWords : public testing::TestWithParam<int> {
protected:
    ShownWords() : phrases_(support::recordingPhrases(h.appDir())) {
        shell::registerShell(h.stage().classes());
        listening::registerListening(h.stage().classes());
    }

    // Presses and releases the control and returns the phrase of the one recording it started.
    std::string said(Clip& control) {
        // Voices already started, such as a page's own sound, lie before this mark and are not
        // counted as the button's.
        const std::size_t from = h.audio().voices().size();
        h.press(control);
        h.release(control);
        const std::vector<std::string> started = h.audio().startedSince(from);
        if (started.size() != 1) {
            // The failure does not end the test: an empty phrase goes back and the loop moves on
            // to the next button.
            ADD_FAILURE() << support::describe(&control) << " started " << started.size() << " sounds";
            return {};
        }
        const auto it = phrases_.find(started.front());
        if (it == phrases_.end()) {
            ADD_FAILURE() << started.front() << " is not in the recordings list";
            return {};
        }
        return it->second;
    }

    support::Harness h;

private:
    std::map<std::string, std::string> phrases_;
};

TEST_P(ShownWords, PosterButtonsSayTheirWordsAndNumbers) {
    const int unit = GetParam();
    const listening::PosterRow& row = *listening::posterRow(unit);
    h.load(course::unitSectionPath(unit, "poster"));
    const std::string page = "loader/" + std::string(listening::kPosterPageName) + "/";
    for (unsigned n = 0; n < row.words; ++n) {
        Clip& button = h.find(page + "word" + std::to_string(n));
        EXPECT_EQ(said(button), support::textsIn(button)) << "word" << n;
    }
    // A number button is paired with its label by index: num3 must say the text of t3.
    for (unsigned n = 0; n < row.numbers; ++n)
        EXPECT_EQ(said(h.find(page + "num" + std::to_string(n))),
                  support::textsIn(h.find(page + "t" + std::to_string(n))))
            << "num" << n;
}

TEST_P(ShownWords, PracticeButtonsSayTheirWords) {
    const int unit = GetParam();
    h.load(course::unitSectionPath(unit, "practice"));
    for (int pageNumber = 1; pageNumber <= 2; ++pageNumber) {
        // The module opens on page 1, so only the second pass turns the page, before page 2's
        // buttons are looked up.
        if (pageNumber == 2) h.click("loader/container_mc/next_mc");
        const listening::PracticeRow& row = *listening::findPracticeRow(unit, pageNumber);
        for (int n = 0; n < row.buttons; ++n) {
            Clip& button =
                h.find("loader/container_mc/Page" + std::to_string(pageNumber) + "/word" + std::to_string(n));
            EXPECT_EQ(said(button), support::textsIn(button)) << "page " << pageNumber << ", word" << n;
            EXPECT_FALSE(support::picturesIn(button).empty())
                << "page " << pageNumber << ", word" << n << " has no picture";
        }
    }
}

// Range leaves out its end, so the + 1 brings in the last unit.
INSTANTIATE_TEST_SUITE_P(EveryUnit, ShownWords, testing::Range(1, course::kUnits + 1),
                         [](const auto& tested) { return "unit" + std::to_string(tested.param); });

}  // namespace
