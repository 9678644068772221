// What every exercise page shares: the check and try-again buttons armed and inert, the attempt
// counter, the `Good` and `Wrong` popups with their `exitTry`, and the sounds a handler stops.
// Each kind's engine derives from this class and names its own handlers.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "exercises/common/ExerciseSettings.h"
#include "stage/Clip.h"
#include "stage/Events.h"
#include "stage/Sound.h"

namespace exercises {

inline constexpr const char* kCheckButton = "checkBtn";
inline constexpr const char* kAgainButton = "againBtn";
inline constexpr const char* kGoodSymbol = "Good";
inline constexpr const char* kWrongSymbol = "Wrong";
inline constexpr const char* kExitButton = "exitTry";

struct ExerciseSettings {
    PopupPos goodPos;
    PopupPos wrongPos;
    SoundStopMode soundStopMode = SoundStopMode::None;
    bool lockCheckBtn = true;
};

// The names under which a kind wires its handlers ("finalResult", "removegood", ...).
struct HandlerNames {
    std::string check;
    std::string closeGood;
    std::string closeWrong;
    std::string tryAgain;
};

// The three moments at which a page may stop sounds.
enum class StopMoment { Answer, Check, TryAgain };

class ExerciseConventions {
public:
    ExerciseConventions(const ExerciseSettings& settings, HandlerNames names);

    // The first-frame script's part: the page starts waiting, with `counter` 1 and no popup.
    // Both buttons are left as placed (inert).
    void startExercise(stage::Clip& page);

    // Stops what `soundStopMode` says at the start of a handler; `channel` is the page's
    // word-sound channel (null when it has none or playing gave none).
    void stopSoundsAt(StopMoment moment, stage::SoundChannel* channel) const;

    // Arming and making inert; arming an armed button adds no second listener.
    void armCheck(std::function<void(stage::Event&)> handler);
    void armAgain(std::function<void(stage::Event&)> handler);
    void disarmAgain();

    // The wrong step: `counter` + 1, a new `Wrong` on top at its position, stopped on frame
    // `counter`, its `exitTry` wired to `closeWrong`, kept in `feedBack`.
    void showWrong(std::function<void(stage::Event&)> closeWrong);
    // The done state's shared part: a new `Good` on top, its `exitTry` wired, kept in
    // `fullAnswer`; the check button inert (mouse input off with `lockCheckBtn`).
    void showGood(std::function<void(stage::Event&)> closeGood);

    // The close handlers' part: the listener off the held popup's `exitTry`, the popup off the
    // page, the field cleared; nothing when the field is empty.
    void closeGood();
    void closeWrong();
    // Try-again's part: both popups closed, `counter` back to 1.
    void resetAttempts();

    stage::Clip* checkBtn = nullptr;
    stage::Clip* againBtn = nullptr;
    int counter = 1;
    std::shared_ptr<stage::Clip> fullAnswer;
    std::shared_ptr<stage::Clip> feedBack;

    const ExerciseSettings exerciseSettings;
    const HandlerNames handlerNames;

private:
    std::shared_ptr<stage::Clip> makePopup(const char* symbol, PopupPos at, const std::string& closeName,
                                           std::function<void(stage::Event&)> close);
    void closePopup(std::shared_ptr<stage::Clip>& field, const std::string& closeName);

    stage::Clip* page_ = nullptr;
};

}  // namespace exercises
