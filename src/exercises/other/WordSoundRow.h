// The word-sound buttons of a multi-select or typing page as catalogue data: "word" + n plays
// "sounds/" + folder + "/word" + n + ".mp3", for n below `count`.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "controls/WordSoundButtons.h"

namespace exercises {

// The catalogues write the buttons' settings in their rows.
using controls::NumberReading;
using controls::WordSoundSettings;

struct WordSoundRow {
    std::string_view folder;  // exactly as the page writes it ("workbook" in lower case on unit 5)
    int count = 0;
    WordSoundSettings settings;
};

// The page's `soundArray`: entry n is the file of button n.
inline std::vector<std::string> soundArrayOf(const WordSoundRow& row) {
    return controls::numberedWordSounds(row.folder, 0, row.count);
}

}  // namespace exercises
