/*
 * Registers one script per practice row; on frame 1 it stops the clip and gives its button control
 * the row's sound list, and the control does the playing.
 */
#include "listening/PracticePage.h"

#include <memory>
#include <string>

#include "course/ModuleTree.h"
#include "listening/Listening.h"

namespace listening {

namespace {

// Every press first silences the whole application; the release rescales the button released over.
controls::WordSoundSettings settingsOf(const PracticeRow& row) {
    return {.pressScale = row.pressScale,
            .releaseScale = row.releaseScale,
            .numberReading = controls::NumberReading::AllDigits,
            .stopAllFirst = true,
            .releaseTarget = controls::ReleaseTarget::ReleasedOver};
}

}  // namespace

// The settings come from the parameter, since wordButtons is built before row_ and row_ would
// still be unbound.
PracticePage::PracticePage(const PracticeRow& row) : wordButtons(settingsOf(row)), row_(row) {}

void PracticePage::onFrame(int frame) {
    if (frame != 1) return;
    clip().stop();
    wordButtons.resetWordSounds();
    wordButtons.soundArray = practiceSounds(row_);
    init();
}

void PracticePage::init() { wordButtons.wireWordButtons(clip()); }

void registerPracticePages(stage::ClassRegistry& classes) {
    // Capturing row by reference holds because it refers into kPracticePages, which lives as long
    // as the program.
    for (const PracticeRow& row : kPracticePages)
        classes.add(course::unitSectionPath(row.unit, course::kPractice), std::string(row.className),
                    [&row] { return std::make_unique<PracticePage>(row); });
}

}  // namespace listening
