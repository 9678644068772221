// The single-choice page: questions of the same number of choices each, one highlight per
// question on the choice clicked last, a check that answers with `Good` or `Wrong`, and
// try-again. Every page runs this class with its own catalogue row.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "controls/WordSoundButtons.h"
#include "exercises/choice/ChoiceCatalogue.h"
#include "exercises/choice/ChoiceNames.h"
#include "exercises/common/ExercisePage.h"

namespace exercises {

class SingleChoice : public ExercisePage {
public:
    explicit SingleChoice(const ChoicePage& row);

    // Frame 1, each time the page clip is made: the page's data, then `init`.
    void onFrame(int frame) override;

    void init();
    void creatSelectors(std::uint32_t q);
    void selectAnswer(stage::Event& e);
    void finalResult(stage::Event& e);
    void numberOfTry();
    void removeTry(stage::Event& e);
    void removegood(stage::Event& e);
    void createRefreshBtn();
    void removeRefreshBtn();
    void PlayAgain(stage::Event& e);
    void removeAround();

    const ChoicePage& row() const { return row_; }

    std::uint32_t numOfQuestion = 0;
    std::uint32_t numOfChoices = 0;
    std::vector<std::string> rightAns;
    // Entry q - 1 is the choice last clicked for question q; an empty string, or no entry, while
    // q is unanswered.
    std::vector<std::string> yourAns;
    bool flag = false;
    controls::WordSoundButtons wordButtons;

private:
    const ChoicePage& row_;
};

}  // namespace exercises
