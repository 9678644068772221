/*
 * Runs a page where clicks mark chips and a check compares the marks with the right set. Frame 1
 * fills `rightAns` from the row and `init` wires the chips; `select` then keeps each chip's frame
 * and `yourAns` in step, and `finalResult` judges the list. A wrong check keeps the right picks
 * marked for the next attempt, while a right one disables the chips until `PlayAgain` clears the
 * marks and runs `init` again.
 */
#include "exercises/other/MultiSelect.h"

#include <algorithm>

namespace exercises {

namespace {

KindSettings multiSelectKind() {
    return {.names = {
                .check = "finalResult", .closeGood = "removegood", .closeWrong = "removeTry", .tryAgain = "PlayAgain"}};
}

WordSoundSettings wordSettingsOf(const MultiSelectPage& row) {
    return row.wordSounds ? row.wordSounds->settings : WordSoundSettings{};
}

// The frame a chip stands on is its marked state, and `select` decides by it which way to toggle.
constexpr int kChosenFrame = 2;
constexpr int kUnchosenFrame = 1;

}  // namespace

MultiSelect::MultiSelect(const MultiSelectPage& row)
    : ExercisePage(row, multiSelectKind()), wordButtons(wordSettingsOf(row)), row_(row) {}

void MultiSelect::onFrame(int frame) {
    if (frame != 1) return;
    clip().stop();
    // The chips are two-frame clips that wait on frame 1 as the artwork places them; module files
    // carry no frame code, so the page holds each where it stands rather than letting it play.
    for (int n = 0; n < row_.placed; ++n)
        if (stage::Clip* chip = clip().child(chipName(n))) chip->stop();
    numOfQuestion = static_cast<std::uint32_t>(row_.wired);
    startExercise();
    flag = false;
    rightAns.clear();
    // Only wired chips are listed, since a chip that takes no click could never be picked and the
    // sizes could never match.
    for (int n = 0; n < row_.wired; ++n)
        if (holds(row_.rightAns, n)) rightAns.push_back(chipName(n));
    yourAns.clear();
    wordButtons.resetWordSounds();
    wordButtons.soundArray.clear();
    if (row_.wordSounds) wordButtons.soundArray = soundArrayOf(*row_.wordSounds);
    init();
}

std::vector<stage::Clip*> MultiSelect::wiredChips() const {
    std::vector<stage::Clip*> chips;
    // Relies on `numOfQuestion`, so `onFrame` sets it before `init`. Missing chips are skipped.
    for (std::uint32_t n = 0; n < numOfQuestion; ++n)
        if (stage::Clip* chip = clip().child(chipName(static_cast<int>(n)))) chips.push_back(chip);
    return chips;
}

void MultiSelect::init() {
    if (row_.wordSounds) wordButtons.wireWordButtons(clip());
    for (stage::Clip* chip : wiredChips()) {
        chip->makeButton();
        listen(*chip, stage::EventType::Click, "select", [this](stage::Event& e) { select(e); });
        // Undoes the lock a right check put on the chips.
        chip->setMouseEnabled(true);
    }
}

void MultiSelect::select(stage::Event& e) {
    stage::Clip* chip = e.currentTarget;
    if (!chip) return;
    stopSoundsAt(StopMoment::Answer, wordButtons.myChannel.get());
    const std::string& name = chip->name();
    if (chip->currentFrame() == kUnchosenFrame) {
        chip->gotoAndStop(kChosenFrame);
        if (std::find(yourAns.begin(), yourAns.end(), name) == yourAns.end()) yourAns.push_back(name);
    } else {
        chip->gotoAndStop(kUnchosenFrame);
        std::erase(yourAns, name);
    }
    armCheck([this](stage::Event& ev) { finalResult(ev); });
}

void MultiSelect::finalResult(stage::Event&) {
    if (popupOpen()) return;
    stopSoundsAt(StopMoment::Check, wordButtons.myChannel.get());
    flag = true;
    // From the last pick to the first, so that taking one out never skips the next.
    for (std::size_t k = yourAns.size(); k-- > 0;) {
        if (std::find(rightAns.begin(), rightAns.end(), yourAns[k]) != rightAns.end()) continue;
        if (stage::Clip* chip = clip().child(yourAns[k])) chip->gotoAndStop(kUnchosenFrame);
        yourAns.erase(yourAns.begin() + static_cast<std::ptrdiff_t>(k));
        flag = false;
    }
    // By now `yourAns` holds only right names, each once, so equal sizes mean equal sets. With six
    // right chips and picks of three right and one wrong, the wrong one is taken out and 3 against
    // 6 fails.
    if (yourAns.size() != rightAns.size()) flag = false;
    if (!flag) {
        numberOfTry();
        return;
    }
    showGood([this](stage::Event& ev) { removegood(ev); });
    createRefreshBtn();
    for (stage::Clip* chip : wiredChips()) chip->setMouseEnabled(false);
}

void MultiSelect::numberOfTry() {
    showWrong([this](stage::Event& ev) { removeTry(ev); });
}

void MultiSelect::removegood(stage::Event&) { closeGood(); }

void MultiSelect::removeTry(stage::Event&) { closeWrong(); }

void MultiSelect::createRefreshBtn() {
    armAgain([this](stage::Event& ev) { PlayAgain(ev); });
}

void MultiSelect::removeRefreshBtn() { disarmAgain(); }

void MultiSelect::PlayAgain(stage::Event&) {
    stopSoundsAt(StopMoment::TryAgain, wordButtons.myChannel.get());
    // Frames and `yourAns` are reset together; a chip left on its marked frame would be unmarked
    // by the next click instead of picked.
    for (stage::Clip* chip : wiredChips()) chip->gotoAndStop(kUnchosenFrame);
    resetAttempts();
    removeRefreshBtn();
    yourAns.clear();
    init();
}

}  // namespace exercises
