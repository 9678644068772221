#include "exercises/choice/SingleChoice.h"

#include <algorithm>

#include "stage/Stage.h"

namespace exercises {

namespace {

controls::WordSoundSettings wordSettingsOf(const ChoicePage& row) {
    controls::WordSoundSettings s;
    if (row.wordSounds) {
        s.pressScale = row.wordSounds->pressScale;
        s.releaseScale = row.wordSounds->releaseScale;
    }
    return s;
}

// These names identify the listeners when `ExerciseConventions` adds and removes them.
KindSettings choiceKind() {
    return {.names = {
                .check = "finalResult", .closeGood = "removegood", .closeWrong = "removeTry", .tryAgain = "PlayAgain"}};
}

// 0 stands for "no digit here", which is free to use because questions count from 1.
std::uint32_t digitAt(const std::string& name, std::size_t at) {
    if (name.size() <= at || name[at] < '0' || name[at] > '9') return 0;
    return static_cast<std::uint32_t>(name[at] - '0');
}

}  // namespace

SingleChoice::SingleChoice(const ChoicePage& row)
    : ExercisePage(row, choiceKind()), wordButtons(wordSettingsOf(row)), row_(row) {}

void SingleChoice::onFrame(int frame) {
    if (frame != 1) return;
    clip().stop();
    numOfQuestion = static_cast<std::uint32_t>(row_.questions);
    numOfChoices = static_cast<std::uint32_t>(row_.choices);
    startExercise();
    flag = false;
    rightAns.clear();
    for (const char c : row_.rightAns) rightAns.emplace_back(1, c);
    yourAns.clear();
    wordButtons.resetWordSounds();
    wordButtons.soundArray.clear();
    if (const auto& w = row_.wordSounds)
        wordButtons.soundArray = controls::numberedWordSounds(w->folder, w->firstFile, w->wired);
    init();
}

void SingleChoice::init() {
    yourAns.clear();
    if (row_.wordSounds) wordButtons.wireWordButtons(clip());
    for (std::uint32_t q = 1; q <= numOfQuestion; ++q) {
        for (std::uint32_t c = 1; c <= numOfChoices; ++c) {
            stage::Clip* choice = clip().child(choiceName(static_cast<int>(q), static_cast<int>(c)));
            if (!choice) continue;
            choice->makeButton();
            listen(*choice, stage::EventType::Click, "selectAnswer", [this](stage::Event& e) { selectAnswer(e); });
            choice->setMouseEnabled(true);
        }
        creatSelectors(q);
    }
}

void SingleChoice::creatSelectors(std::uint32_t q) {
    stage::ClipPtr selector = stage().create(clip(), row_.selectorClip);
    if (!selector) return;
    selector->gotoAndStop(row_.selectorFrame);
    selector->setPosition(0, 0);
    selector->setVisible(false);
    selector->setName(selectorName(q));
    switch (row_.selectorDepth) {
    case SelectorDepth::Top:
        clip().addChild(selector);
        break;
    case SelectorDepth::Bottom:
        clip().addChildAt(selector, 0);
        break;
    case SelectorDepth::Three:
        // The cap keeps the index within the child list: on a page with two children the highlight
        // goes in at index 2, on top.
        clip().addChildAt(selector, std::min<std::size_t>(3, clip().numChildren()));
        break;
    }
}

void SingleChoice::selectAnswer(stage::Event& e) {
    stage::Clip* choice = e.currentTarget;
    if (!choice) return;
    stopSoundsAt(StopMoment::Answer, wordButtons.myChannel.get());
    armCheck([this](stage::Event& ev) { finalResult(ev); });
    const std::string& name = choice->name();
    const std::uint32_t q = digitAt(name, 2);
    if (q == 0 || name.size() < 4) return;
    if (stage::Clip* selector = clip().child(selectorName(q))) {
        selector->setPosition(choice->x(), choice->y());
        if (row_.selectorFit) {
            selector->setWidth(choice->width());
            selector->setHeight(choice->height());
        }
        selector->setVisible(true);
    }
    if (yourAns.size() < q) yourAns.resize(q);
    yourAns[q - 1] = std::string(1, name[3]);
}

void SingleChoice::finalResult(stage::Event&) {
    if (popupOpen()) return;
    stopSoundsAt(StopMoment::Check, wordButtons.myChannel.get());
    flag = true;
    for (std::uint32_t q = 1; q <= numOfQuestion; ++q) {
        const std::string given = q <= yourAns.size() ? yourAns[q - 1] : std::string();
        const std::string right = q <= rightAns.size() ? rightAns[q - 1] : std::string();
        if (!given.empty() && given == right) continue;
        flag = false;
        if (stage::Clip* selector = clip().child(selectorName(q))) {
            selector->setPosition(0, 0);
            selector->setVisible(false);
        }
    }
    if (!flag) {
        numberOfTry();
        return;
    }
    showGood([this](stage::Event& ev) { removegood(ev); });
    createRefreshBtn();
    for (std::uint32_t q = 1; q <= numOfQuestion; ++q)
        for (std::uint32_t c = 1; c <= numOfChoices; ++c)
            if (stage::Clip* choice = clip().child(choiceName(static_cast<int>(q), static_cast<int>(c))))
                choice->setMouseEnabled(false);
}

void SingleChoice::numberOfTry() {
    showWrong([this](stage::Event& ev) { removeTry(ev); });
}

void SingleChoice::removeTry(stage::Event&) { closeWrong(); }

void SingleChoice::removegood(stage::Event&) { closeGood(); }

void SingleChoice::createRefreshBtn() {
    armAgain([this](stage::Event& ev) { PlayAgain(ev); });
}

void SingleChoice::removeRefreshBtn() { disarmAgain(); }

void SingleChoice::PlayAgain(stage::Event&) {
    stopSoundsAt(StopMoment::TryAgain, wordButtons.myChannel.get());
    resetAttempts();
    yourAns.clear();
    removeRefreshBtn();
    removeAround();
    init();
}

void SingleChoice::removeAround() {
    for (std::uint32_t q = 1; q <= numOfQuestion; ++q)
        if (stage::Clip* selector = clip().child(selectorName(q))) clip().removeChild(*selector);
}

}  // namespace exercises
