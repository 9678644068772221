// The base of every exercise page: the check and try-again buttons armed and inert, the attempt
// counter, the `Good` and `Wrong` popups with their `exitTry`, and the sounds a handler stops.
// Each kind derives from it; where kinds differ, the difference is a named setting of the kind.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "exercises/common/ExerciseSettings.h"
#include "exercises/common/PageNames.h"
#include "stage/Clip.h"
#include "stage/Events.h"
#include "stage/Script.h"
#include "stage/Sound.h"

namespace exercises {

// The names under which a kind wires its handlers ("finalResult", "removegood", ...).
struct HandlerNames {
    std::string check;
    std::string closeGood;
    std::string closeWrong;
    std::string tryAgain;
};

// What closing a popup does to it.
enum class PopupClose {
    Remove,  // its close listener off, taken off the page, its field cleared
    Hide,    // only hidden: it stays on the page, connected, in its field until try-again
};

// What every page of one kind shares.
struct KindSettings {
    HandlerNames names;
    PopupClose closeGood = PopupClose::Remove;
    PopupClose closeWrong = PopupClose::Remove;
    // At a fully right check the check button keeps its hand cursor and listener and only turns
    // its mouse input off (typing pages); otherwise it loses both.
    bool checkKeepsListenerAtGood = false;
};

// The three moments at which a page may stop sounds.
enum class StopMoment { Answer, Check, TryAgain };

class ExercisePage : public stage::Script {
public:
    ExercisePage(const ExerciseSettings& settings, KindSettings kind);

    // The first-frame script's part: the page starts waiting, with `counter` 1 and no popup.
    // Both buttons are left as placed (inert).
    void startExercise();

    // Stops what `soundStopMode` says at the start of a handler; `channel` is the page's
    // word-sound channel (null when it has none or playing gave none).
    void stopSoundsAt(StopMoment moment, stage::SoundChannel* channel) const;

    // Arming and making inert; arming an armed button adds no second listener. Arming always
    // turns the mouse input on.
    void armCheck(std::function<void(stage::Event&)> handler);
    // The check's listener off and its hand cursor off; its mouse input stays as it is.
    void disarmCheck();
    void armAgain(std::function<void(stage::Event&)> handler);
    // Hand cursor off, mouse input off, listener removed.
    void disarmAgain();

    // Whether the page shows its `Good` or its `Wrong`. A popup takes the mouse only inside its
    // own box, so the page's check handler ignores clicks while this holds: one popup is open at
    // a time and each can be closed with its own `exitTry`.
    bool popupOpen() const;

    // The wrong step: `counter` + 1, a new `Wrong` on top at its position, stopped on frame
    // `counter`, its `exitTry` wired to `closeWrong`, kept in `feedBack`. An earlier `Wrong` goes
    // first, so one is open at a time and every popup shown can be closed.
    void showWrong(std::function<void(stage::Event&)> closeWrong);
    // The done state's shared part: a new `Good` on top, its `exitTry` wired, kept in
    // `fullAnswer`; the check button inert (mouse input off with `lockCheckBtn`).
    void showGood(std::function<void(stage::Event&)> closeGood);

    // The close handlers' part, as the kind closes: removed or hidden; nothing when the field
    // is empty.
    void closeGood();
    void closeWrong();
    // Try-again's part: both popups taken off the page, hidden or not; `counter` back to 1.
    void resetAttempts();

    // Placed children of the page clip, which stops on its one frame: they live as long as the
    // page and this script do, so plain pointers cannot outlive them.
    stage::Clip* checkBtn = nullptr;
    stage::Clip* againBtn = nullptr;
    int counter = 1;
    std::shared_ptr<stage::Clip> fullAnswer;
    std::shared_ptr<stage::Clip> feedBack;

    const ExerciseSettings exerciseSettings;
    const KindSettings kindSettings;

private:
    std::shared_ptr<stage::Clip> makePopup(const char* symbol, PopupPos at, const std::string& closeName,
                                           std::function<void(stage::Event&)> close);
    void removePopup(std::shared_ptr<stage::Clip>& field, const std::string& closeName);
    void closePopup(std::shared_ptr<stage::Clip>& field, const std::string& closeName, PopupClose how);
};

}  // namespace exercises
