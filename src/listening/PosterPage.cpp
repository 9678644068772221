/*
 * Runs a poster whose word, number and reading buttons each start a sound, after an opening sound
 * at set-up. `setData` turns the row into lists of paths, and `init` looks up one button per entry
 * by prefix and number; the handlers read that number back from the button's name to pick the
 * path. All playback goes through `startSound`, which holds a single channel, so a new sound cuts
 * off the last. `currentobj` links a press to the release that restores its size.
 */
#include "listening/PosterPage.h"

#include <charconv>

#include "listening/Listening.h"
#include "stage/InstanceName.h"
#include "stage/Stage.h"

namespace listening {

namespace {
constexpr double kWordPressScale = 1.05;
constexpr double kNumberPressScale = 1.1;
constexpr double kLabelPressScale = 1.3;
// After a release the label rests at 1.1, while the button itself goes back to 1.
constexpr double kLabelReleaseScale = 1.1;
constexpr std::uint32_t kLabelPressTint = 0x0000FF;
constexpr std::uint32_t kLabelReleaseTint = 0x000000;
}  // namespace

void PosterPage::onFrame(int frame) {
    // The page has one frame; a second set-up in the same load would start a second opening sound
    // on a channel the page no longer holds.
    if (frame != 1 || setUp_) return;
    setUp_ = true;
    setData();
    init();
}

// Must run before `init`, which takes the opening sound from these lists and uses their lengths as
// the number of buttons to look for.
void PosterPage::setData() {
    const PosterRow& r = row();
    soundArray.clear();
    for (unsigned n = 0; n < r.words; ++n) soundArray.push_back(wordSoundPath(wordFileOf(r, n)));
    NumSoundArray.clear();
    for (unsigned n = 0; n < r.numbers; ++n) NumSoundArray.push_back(numberSoundPath(numberFileOf(r, n)));
    // One entry, so `init` wires just the reading button numbered 0, the one that `resetRead`
    // handles.
    textSoundArray = {std::string(kReadingSound)};
    addSoundArray = {std::string(kOpeningSound)};
    readRestScale = r.readRestScale;
    outWired = r.outWired;
    releasePlays = r.releasePlays;
}

void PosterPage::init() {
    // The opening sound starts before any button is wired.
    startSound(addSoundArray[0]);
    for (unsigned n = 0; n < soundArray.size(); ++n)
        if (stage::Clip* word = control(kWordPrefix, n)) {
            word->setHandCursor(true);
            listen(*word, stage::EventType::Press, "word_playsound", [this](stage::Event& e) { word_playsound(e); });
            listen(*word, stage::EventType::Release, "onOutOfword", [this](stage::Event& e) { onOutOfword(e); });
        }
    for (unsigned n = 0; n < NumSoundArray.size(); ++n)
        if (stage::Clip* num = control(kNumberPrefix, n)) {
            listen(*num, stage::EventType::Press, "Num_playSound", [this](stage::Event& e) { Num_playSound(e); });
            listen(*num, stage::EventType::Release, "onOutOfnum", [this](stage::Event& e) { onOutOfnum(e); });
            num->setHandCursor(true);
        }
    for (unsigned n = 0; n < textSoundArray.size(); ++n)
        if (stage::Clip* read = control(kReadPrefix, n)) {
            // Added ahead of `text_playSound`: run the other way round, its `gotoAndStop` would
            // halt the clip that `text_playSound` had just started.
            if (outWired) listen(*read, stage::EventType::Release, "OUT", [this](stage::Event& e) { OUT(e); });
            listen(*read, stage::EventType::Release, "text_playSound", [this](stage::Event& e) { text_playSound(e); });
            read->setHandCursor(true);
        }
}

void PosterPage::word_playsound(stage::Event& e) {
    // Stored before the name is parsed and shared with the number buttons, so the release handlers
    // know which clip to shrink.
    currentobj = e.currentTarget;
    const auto n = stage::numberAfter(e.currentTarget->name(), kWordPrefix.size());
    if (!n) return;
    Num_ = *n;
    e.currentTarget->setScale(kWordPressScale);
    if (Num_ < soundArray.size()) startSound(soundArray[Num_]);
    // The press has cut off any reading in progress, so the reading button goes back to its
    // resting look.
    resetRead();
}

void PosterPage::onOutOfword(stage::Event&) {
    // Restores the button that was pressed, not the one under the release, so sliding from one
    // word to another still resets the first.
    if (stage::Clip* last = currentobj.get()) last->setScale(1);
}

void PosterPage::Num_playSound(stage::Event& e) {
    currentobj = e.currentTarget;
    const auto n = stage::numberAfter(e.currentTarget->name(), kNumberPrefix.size());
    if (!n) return;
    Num_ = *n;
    e.currentTarget->setScale(kNumberPressScale);
    if (stage::Clip* label = control(kLabelPrefix, Num_)) {
        label->setTint(kLabelPressTint, 1);
        label->setScale(kLabelPressScale);
    }
    // The button and its label react even when the number lies beyond the list; only the sound is
    // skipped.
    if (Num_ < NumSoundArray.size()) startSound(NumSoundArray[Num_]);
    resetRead();
}

void PosterPage::onOutOfnum(stage::Event& e) {
    const auto m = stage::numberAfter(e.currentTarget->name(), kNumberPrefix.size());
    if (!m) return;
    Num_ = *m;
    // Nothing pressed since the set-up: nothing to restore, and no label changes.
    stage::Clip* last = currentobj.get();
    if (!last) return;
    // This can be a word button, if the press began on a word and the release came over a number.
    last->setScale(1);
    // The label of the button released over, which need not be the one pressed.
    if (stage::Clip* label = control(kLabelPrefix, Num_)) {
        label->setTint(kLabelReleaseTint, 1);
        label->setScale(kLabelReleaseScale);
    }
}

void PosterPage::OUT(stage::Event&) { resetRead(); }

void PosterPage::text_playSound(stage::Event&) {
    if (releasePlays)
        if (stage::Clip* read = control(kReadPrefix, 0)) read->gotoAndPlay(1);
    startSound(textSoundArray[0]);
}

// The old channel is stopped before its reference is replaced; otherwise both sounds would play
// and the first could no longer be stopped from here. At the opening sound there may be no channel
// yet.
void PosterPage::startSound(const std::string& path) {
    mySound = stage().loadSound(clip(), path);
    if (myChannel) myChannel->stop();
    myChannel = mySound->play();
}

// The resting size comes from the row, since it is not 1 on every poster by rule. Frame 1 undoes
// the `gotoAndPlay` of `text_playSound`.
void PosterPage::resetRead() {
    stage::Clip* read = control(kReadPrefix, 0);
    if (!read) return;
    read->setScale(readRestScale);
    read->gotoAndStop(1);
}

// Callers test the result for null, so a poster may lack a button or a label that its row's counts
// would allow.
stage::Clip* PosterPage::control(std::string_view prefix, unsigned n) const {
    return clip().child(std::string(prefix) + std::to_string(n));
}

void registerPosters(stage::ClassRegistry& classes) {
    for (const PosterRow& row : kPosterPages) {
        const std::string path = course::unitSectionPath(row.unit, course::kPoster);
        // The factory keeps a reference to the table's row and runs later, so `kPosterPages` must
        // outlive the registry and the pages it makes.
        classes.add(path, std::string(row.className), [&row] { return std::make_unique<PosterPage>(row); });
    }
}

}  // namespace listening
