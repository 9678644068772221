#include "exercises/common/ExercisePage.h"

#include <utility>

#include "stage/Stage.h"

namespace exercises {

ExercisePage::ExercisePage(const ExerciseSettings& settings, KindSettings kind)
    : exerciseSettings(settings), kindSettings(std::move(kind)) {}

void ExercisePage::startExercise() {
    checkBtn = clip().child(kCheckButton);
    againBtn = clip().child(kAgainButton);
    counter = 1;
    // Only the references are dropped here; a popup still on the page would stay there, unlike in
    // `resetAttempts`.
    fullAnswer.reset();
    feedBack.reset();
}

void ExercisePage::stopSoundsAt(StopMoment moment, stage::SoundChannel* channel) const {
    // `Answer` stops sounds in `All` mode alone; the other modes wait for a check or try-again.
    switch (exerciseSettings.soundStopMode) {
    case SoundStopMode::All:
        stage().stopAllSounds();
        break;
    case SoundStopMode::CheckOnly:
        if (moment != StopMoment::Answer) stage().stopAllSounds();
        break;
    case SoundStopMode::Channel:
        if (moment != StopMoment::Answer && channel) channel->stop();
        break;
    case SoundStopMode::None:
        break;
    }
}

void ExercisePage::armCheck(std::function<void(stage::Event&)> handler) {
    if (!checkBtn) return;
    checkBtn->setHandCursor(true);
    // Undoes the mouse lock that `showGood` may have left on the button.
    checkBtn->setMouseEnabled(true);
    checkBtn->addListener(stage::EventType::Click, clip(), kindSettings.names.check, std::move(handler));
}

void ExercisePage::disarmCheck() {
    if (!checkBtn) return;
    checkBtn->setHandCursor(false);
    checkBtn->removeListener(stage::EventType::Click, clip(), kindSettings.names.check);
}

void ExercisePage::armAgain(std::function<void(stage::Event&)> handler) {
    if (!againBtn) return;
    againBtn->setHandCursor(true);
    againBtn->setMouseEnabled(true);
    againBtn->addListener(stage::EventType::Click, clip(), kindSettings.names.tryAgain, std::move(handler));
}

void ExercisePage::disarmAgain() {
    if (!againBtn) return;
    againBtn->setHandCursor(false);
    againBtn->setMouseEnabled(false);
    againBtn->removeListener(stage::EventType::Click, clip(), kindSettings.names.tryAgain);
}

std::shared_ptr<stage::Clip> ExercisePage::makePopup(const char* symbol, PopupPos at, const std::string& closeName,
                                                     std::function<void(stage::Event&)> close) {
    stage::Clip& page = clip();
    stage::ClipPtr popup = stage().create(page, symbol);
    if (!popup) return nullptr;
    popup->setPosition(at.x, at.y);
    page.addChild(popup);
    if (stage::Clip* exit = popup->child(kExitButton)) {
        exit->setHandCursor(true);
        exit->addListener(stage::EventType::Click, page, closeName, std::move(close));
    }
    return popup;
}

bool ExercisePage::popupOpen() const {
    auto shown = [this](const std::shared_ptr<stage::Clip>& popup) {
        return popup && popup->visible() && popup->parent() == &clip();
    };
    return shown(fullAnswer) || shown(feedBack);
}

void ExercisePage::showWrong(std::function<void(stage::Event&)> closeWrong) {
    // Counts before the popup is made: the first wrong check raises 1 to 2, so `Wrong` stops on
    // frame 2, the next on frame 3.
    ++counter;
    removePopup(feedBack, kindSettings.names.closeWrong);
    feedBack = makePopup(kWrongSymbol, exerciseSettings.wrongPos, kindSettings.names.closeWrong, std::move(closeWrong));
    if (feedBack) feedBack->gotoAndStop(counter);
}

void ExercisePage::showGood(std::function<void(stage::Event&)> closeGood) {
    removePopup(fullAnswer, kindSettings.names.closeGood);
    fullAnswer = makePopup(kGoodSymbol, exerciseSettings.goodPos, kindSettings.names.closeGood, std::move(closeGood));
    if (!checkBtn) return;
    // Such a kind gets its mouse input turned off whatever `lockCheckBtn` says, and `armCheck`
    // turns it on again.
    if (kindSettings.checkKeepsListenerAtGood) {
        checkBtn->setMouseEnabled(false);
        return;
    }
    disarmCheck();
    if (exerciseSettings.lockCheckBtn) checkBtn->setMouseEnabled(false);
}

// Takes the popup off whichever way the kind closes its popups. The field is cleared last, as the
// steps before still reach the clip through it.
void ExercisePage::removePopup(std::shared_ptr<stage::Clip>& field, const std::string& closeName) {
    if (!field) return;
    if (stage::Clip* exit = field->child(kExitButton)) exit->removeListener(stage::EventType::Click, clip(), closeName);
    if (field->parent()) field->parent()->removeChild(*field);
    field.reset();
}

// A hidden popup stays in its field, so the next popup of its sort or `resetAttempts` still finds
// it and takes it off the page.
void ExercisePage::closePopup(std::shared_ptr<stage::Clip>& field, const std::string& closeName, PopupClose how) {
    if (!field) return;
    if (how == PopupClose::Hide)
        field->setVisible(false);
    else
        removePopup(field, closeName);
}

void ExercisePage::closeGood() { closePopup(fullAnswer, kindSettings.names.closeGood, kindSettings.closeGood); }

void ExercisePage::closeWrong() { closePopup(feedBack, kindSettings.names.closeWrong, kindSettings.closeWrong); }

void ExercisePage::resetAttempts() {
    removePopup(fullAnswer, kindSettings.names.closeGood);
    removePopup(feedBack, kindSettings.names.closeWrong);
    counter = 1;
}

}  // namespace exercises
