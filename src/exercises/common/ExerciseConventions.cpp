/*
 * Carries the part of an exercise that does not depend on its kind: the check and try-again
 * buttons, the two popups, the attempt counter and the stopping of sounds. `startExercise` has to
 * come first, since it sets the page and buttons that the other methods work on. The kind then
 * arms the check, calls `showGood` or `showWrong` with its verdict, and resets the attempts for a
 * new round. Listeners are added and removed under the names in `handlerNames`, so these must not
 * change in between.
 */
#include "exercises/common/ExerciseConventions.h"

#include <utility>

#include "stage/Stage.h"

namespace exercises {

ExerciseConventions::ExerciseConventions(const ExerciseSettings& settings, HandlerNames names)
    : exerciseSettings(settings), handlerNames(std::move(names)) {}

void ExerciseConventions::startExercise(stage::Clip& page) {
    page_ = &page;
    // Either button may be absent; the methods that use it then leave it out.
    checkBtn = page.child(kCheckButton);
    againBtn = page.child(kAgainButton);
    counter = 1;
    fullAnswer.reset();
    feedBack.reset();
}

void ExerciseConventions::stopSoundsAt(StopMoment moment, stage::SoundChannel* channel) const {
    if (!page_) return;
    // An answer silences sounds in `All` mode alone; `CheckOnly` and `Channel` let them play on
    // until the check or try-again. `Channel` stops just the channel passed in, which may be null.
    switch (exerciseSettings.soundStopMode) {
    case SoundStopMode::All:
        page_->stage().stopAllSounds();
        break;
    case SoundStopMode::CheckOnly:
        if (moment != StopMoment::Answer) page_->stage().stopAllSounds();
        break;
    case SoundStopMode::Channel:
        if (moment != StopMoment::Answer && channel) channel->stop();
        break;
    case SoundStopMode::None:
        break;
    }
}

void ExerciseConventions::armCheck(std::function<void(stage::Event&)> handler) {
    if (!checkBtn || !page_) return;
    checkBtn->setHandCursor(true);
    checkBtn->setMouseEnabled(true);
    checkBtn->addListener(stage::EventType::Click, *page_, handlerNames.check, std::move(handler));
}

void ExerciseConventions::armAgain(std::function<void(stage::Event&)> handler) {
    if (!againBtn || !page_) return;
    againBtn->setHandCursor(true);
    againBtn->setMouseEnabled(true);
    againBtn->addListener(stage::EventType::Click, *page_, handlerNames.tryAgain, std::move(handler));
}

// Undoes `armAgain` step by step; the listener goes by the name it was added under.
void ExerciseConventions::disarmAgain() {
    if (!againBtn || !page_) return;
    againBtn->setHandCursor(false);
    againBtn->setMouseEnabled(false);
    againBtn->removeListener(stage::EventType::Click, *page_, handlerNames.tryAgain);
}

std::shared_ptr<stage::Clip> ExerciseConventions::makePopup(const char* symbol, PopupPos at,
                                                            const std::string& closeName,
                                                            std::function<void(stage::Event&)> close) {
    stage::ClipPtr popup = page_->stage().create(*page_, symbol);
    // Callers must allow for null here: without the symbol no popup opens, yet the attempt still
    // counts.
    if (!popup) return nullptr;
    popup->setPosition(at.x, at.y);
    page_->addChild(popup);
    if (stage::Clip* exit = popup->child(kExitButton)) {
        exit->setHandCursor(true);
        exit->addListener(stage::EventType::Click, *page_, closeName, std::move(close));
    }
    return popup;
}

void ExerciseConventions::showWrong(std::function<void(stage::Event&)> closeWrong) {
    if (!page_) return;
    // Raised before the popup opens, so the first failed check shows frame 2 of `Wrong` and the
    // second frame 3.
    ++counter;
    // The class name is needed because the parameter `closeWrong` hides the method; `showGood`
    // does the same for `closeGood`.
    ExerciseConventions::closeWrong();  // one at a time, even where the artwork lets a second check through
    feedBack = makePopup(kWrongSymbol, exerciseSettings.wrongPos, handlerNames.closeWrong, std::move(closeWrong));
    if (feedBack) feedBack->gotoAndStop(counter);
}

void ExerciseConventions::showGood(std::function<void(stage::Event&)> closeGood) {
    if (!page_) return;
    ExerciseConventions::closeGood();
    fullAnswer = makePopup(kGoodSymbol, exerciseSettings.goodPos, handlerNames.closeGood, std::move(closeGood));
    if (!checkBtn) return;
    checkBtn->setHandCursor(false);
    // The listener goes whether or not the button is locked, so another check needs `armCheck`
    // first. `lockCheckBtn` decides only whether the button still takes the mouse.
    checkBtn->removeListener(stage::EventType::Click, *page_, handlerNames.check);
    if (exerciseSettings.lockCheckBtn) checkBtn->setMouseEnabled(false);
}

// Takes the field by reference and empties it, so closing twice is harmless: the second call
// returns at once.
void ExerciseConventions::closePopup(std::shared_ptr<stage::Clip>& field, const std::string& closeName) {
    if (!field || !page_) return;
    if (stage::Clip* exit = field->child(kExitButton)) exit->removeListener(stage::EventType::Click, *page_, closeName);
    // The popup may already be off the page, hence the test for a parent.
    if (field->parent()) field->parent()->removeChild(*field);
    field.reset();
}

void ExerciseConventions::closeGood() { closePopup(fullAnswer, handlerNames.closeGood); }

void ExerciseConventions::closeWrong() { closePopup(feedBack, handlerNames.closeWrong); }

// Unlike `startExercise`, this takes open popups off the page before the count returns to 1, so
// the next failed check shows frame 2 again.
void ExerciseConventions::resetAttempts() {
    ExerciseConventions::closeGood();
    closeWrong();
    counter = 1;
}

}  // namespace exercises
