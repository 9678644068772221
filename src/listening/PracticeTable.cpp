/*
 * Builds a page's sound list from its row: unit 2's page 2 gets files 7 to 11.
 */
#include "listening/PracticeTable.h"

#include "controls/WordSoundButtons.h"

namespace listening {

namespace {

constexpr std::string_view kSoundFolder = "pracrice";

}  // namespace

std::vector<std::string> practiceSounds(const PracticeRow& row) {
    return controls::numberedWordSounds(kSoundFolder, row.firstFile, row.buttons);
}

}  // namespace listening
