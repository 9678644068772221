// The multi-select page: chips "ch" + n that a click marks and unmarks, a check that unmarks
// every wrong pick and answers `Good` when the marked chips are exactly the right ones, and
// try-again. Every page runs this class with its own catalogue row.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "controls/WordSoundButtons.h"
#include "exercises/common/ExercisePage.h"
#include "exercises/other/MultiSelectCatalogue.h"
#include "exercises/other/MultiSelectNames.h"

namespace exercises {

class MultiSelect : public ExercisePage {
public:
    explicit MultiSelect(const MultiSelectPage& row);

    // Frame 1, each time the page clip is made: the page's data, then `init`.
    void onFrame(int frame) override;

    void init();
    void select(stage::Event& e);
    void finalResult(stage::Event& e);
    void numberOfTry();
    void removegood(stage::Event& e);
    void removeTry(stage::Event& e);
    void createRefreshBtn();
    void removeRefreshBtn();
    void PlayAgain(stage::Event& e);

    const MultiSelectPage& row() const { return row_; }

    std::uint32_t numOfQuestion = 0;
    std::vector<std::string> rightAns;
    // The chosen chips' names, each once, in the order they were chosen.
    std::vector<std::string> yourAns;
    bool flag = false;
    controls::WordSoundButtons wordButtons;

private:
    // The wired chips, "ch0" to "ch" + (numOfQuestion - 1), where placed.
    std::vector<stage::Clip*> wiredChips() const;

    const MultiSelectPage& row_;
};

}  // namespace exercises
