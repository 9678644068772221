// A page of each exercise kind from the course's own module files with its `Good` or `Wrong`
// open: the popup takes the mouse only inside its own box, so what lies around it stays live (the
// word-sound buttons play), the check ignores clicks until the popup is closed and so never opens
// a second one, and the popup's `exitTry` closes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "exercises/PagePlan.h"
#include "exercises/common/ExercisePage.h"
#include "exercises/drag/CategorySort.h"
#include "exercises/drag/DragAndDrop.h"
#include "exercises/other/MultiSelect.h"
#include "exercises/other/Typing.h"
#include "support/ExercisePageDriver.h"

namespace {

using stage::Clip;
using Driver = support::ExercisePageDriver;

exercises::ExercisePage& exercise(Driver& d) { return d.script<exercises::ExercisePage>(); }

// A click where the clip stands, on whatever takes the mouse there (an open popup, maybe).
void clickWhere(Driver& d, Clip& c) {
    const stage::Point p = support::boundsCentre(c);
    d.h.moveTo(p);
    d.h.pressAt(p);
    d.h.releaseAt(p);
}

// The popups the page shows: its children with a close button that are visible.
std::vector<Clip*> shownPopups(Driver& d) {
    std::vector<Clip*> out;
    for (const auto& c : d.page().children())
        if (c->visible() && c->child(exercises::kExitButton)) out.push_back(c.get());
    return out;
}

// A wired word-sound button whose middle takes the mouse, or null.
Clip* reachableWordButton(Driver& d) {
    for (int n = 0; Clip* word = d.tryAt("word" + std::to_string(n)); ++n) {
        if (!word->hasListener(stage::EventType::Press)) continue;
        Clip* hit = d.h.stage().hitTarget(support::boundsCentre(*word));
        if (hit && (hit == word || word->contains(*hit))) return word;
    }
    return nullptr;
}

// A press on a word-sound button beside the open popup plays its word.
void expectWordButtonPlays(Driver& d) {
    Clip* word = reachableWordButton(d);
    ASSERT_NE(word, nullptr) << "no word-sound button can be pressed beside the popup";
    const std::size_t mark = d.h.audio().voices().size();
    d.h.click(*word);
    const std::vector<std::string> started = d.h.audio().startedSince(mark);
    ASSERT_EQ(started.size(), 1u) << word->name();
    EXPECT_NE(started[0].find("/sounds/"), std::string::npos) << started[0];
    const std::vector<std::string> playing = d.h.playing();
    EXPECT_NE(std::find(playing.begin(), playing.end(), started[0]), playing.end()) << started[0];
}

// Answer actions of each kind: one that arms the check with the answer still wrong, and the full
// right answer.
void wrongChoice(Driver& d) {
    const auto* row = std::get<const exercises::ChoicePage*>(d.planned().row);
    const char right = row->rightAns[0];
    d.h.click(d.at(std::string("ch1") + (right == '1' ? '2' : '1')));
}
void rightChoices(Driver& d) {
    const auto* row = std::get<const exercises::ChoicePage*>(d.planned().row);
    for (std::size_t q = 0; q < row->rightAns.size(); ++q)
        d.h.click(d.at("ch" + std::to_string(q + 1) + row->rightAns[q]));
}
void oneRightChip(Driver& d) { d.h.click(d.at(d.script<exercises::MultiSelect>().rightAns.front())); }
void rightChips(Driver& d) {
    for (const std::string& chip : d.script<exercises::MultiSelect>().rightAns) d.h.click(d.at(chip));
}
// Picked up and let go where it lies, on no target.
void firstItemPickedUp(Driver& d) { d.h.click(d.at(exercises::dragName(0))); }
void itemsOnTheirTargets(Driver& d) {
    for (std::size_t n = 0; n < d.script<exercises::DragAndDrop>().DragArr.size(); ++n)
        d.h.dragOnto(d.at(exercises::dragName(n)), d.at(exercises::dropName(n)));
}
// Each item on the next free slot of its own category.
void itemsInTheirCategories(Driver& d) {
    int next[2] = {0, 0};
    for (std::size_t n = 0; n < exercises::kDragQuestion.size(); ++n) {
        const int category = exercises::kDragQuestion[n];
        d.h.dragOnto(d.at(exercises::dragName(n)), d.at(exercises::slotName(category, next[category]++)));
    }
}
// The page starts with the focus in its first field: the focus moving on arms the check.
void secondFieldFocused(Driver& d) { d.h.click(d.at(exercises::fieldName(1))); }
void fieldsTyped(Driver& d) {
    const auto& answers = d.script<exercises::Typing>().answerArr;
    for (std::size_t k = 0; k < answers.size(); ++k) {
        d.h.click(d.at(exercises::fieldName(static_cast<int>(k))));
        d.h.type(answers[k]);
    }
}

struct Kind {
    const char* name;
    int unit;
    std::string_view section, className;
    void (*answerWrong)(Driver&);
    void (*answerRight)(Driver&);
    bool wordButtons;
};

void PrintTo(const Kind& kind, std::ostream* os) { *os << kind.name; }

const Kind kKinds[] = {
    {"single_choice", 1, "review", "exe_d_20", wrongChoice, rightChoices, true},
    {"multi_select", 1, "activities", "exe_a1_9", oneRightChip, rightChips, true},
    {"typing", 7, "review", "exe_a1_16", secondFieldFocused, fieldsTyped, true},
    {"line_matching", 1, "workbook", "exe_phonics_b_50", firstItemPickedUp, itemsOnTheirTargets, true},
    {"drag_and_drop", 4, "workbook", "exe_bcopy3_50", firstItemPickedUp, itemsOnTheirTargets, false},
    {"category_sort", 10, "review", "exe_dcopy4_16", firstItemPickedUp, itemsInTheirCategories, false},
};

class OpenPopup : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override {
        d.open(GetParam().unit, GetParam().section, GetParam().className);
        d.h.tick(2);
    }
    Driver d;
};

TEST_P(OpenPopup, WrongIgnoresTheCheckLeavesTheWordsLiveAndCloses) {
    GetParam().answerWrong(d);
    Clip& check = d.at(exercises::kCheckButton);
    d.h.click(check);
    ASSERT_EQ(shownPopups(d).size(), 1u);
    Clip* wrong = d.popup(support::Popup::Wrong);
    ASSERT_NE(wrong, nullptr);
    ASSERT_TRUE(exercise(d).popupOpen());

    // Checks made while it is open, by the learner's click and by the listener itself, do nothing.
    const std::size_t voices = d.h.audio().voices().size();
    clickWhere(d, check);
    stage::Event click(stage::EventType::Click);
    check.notify(click);
    EXPECT_EQ(shownPopups(d), std::vector<Clip*>{wrong});
    EXPECT_EQ(exercise(d).feedBack.get(), wrong);
    EXPECT_EQ(exercise(d).counter, 2);
    EXPECT_EQ(d.h.audio().voices().size(), voices);

    if (GetParam().wordButtons) expectWordButtonPlays(d);

    d.h.click(*wrong->child(exercises::kExitButton));
    EXPECT_TRUE(shownPopups(d).empty());
    EXPECT_FALSE(exercise(d).popupOpen());
    // Closed, the check answers again, with the next frame.
    d.h.click(check);
    ASSERT_EQ(shownPopups(d).size(), 1u);
    EXPECT_EQ(exercise(d).counter, 3);
    EXPECT_EQ(exercise(d).feedBack->currentFrame(), 3);
}

TEST_P(OpenPopup, GoodIgnoresTheCheckLeavesTheWordsLiveAndCloses) {
    GetParam().answerRight(d);
    Clip& check = d.at(exercises::kCheckButton);
    d.h.click(check);
    Clip* good = d.popup(support::Popup::Good);
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(shownPopups(d), std::vector<Clip*>{good});

    clickWhere(d, check);
    EXPECT_EQ(shownPopups(d), std::vector<Clip*>{good});
    EXPECT_EQ(exercise(d).feedBack, nullptr);

    if (GetParam().wordButtons) expectWordButtonPlays(d);

    d.h.click(*good->child(exercises::kExitButton));
    EXPECT_TRUE(shownPopups(d).empty());
    EXPECT_FALSE(exercise(d).popupOpen());
    EXPECT_TRUE(d.at(exercises::kAgainButton).hasListener(stage::EventType::Click)) << "the done state stays";
}

INSTANTIATE_TEST_SUITE_P(EachKind, OpenPopup, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<Kind>& kind) { return std::string(kind.param.name); });

}  // namespace
