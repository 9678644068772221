/*
 * Finds a unit's poster row by a plain scan and turns a button slot into the number, then the
 * path, of its recording.
 */
#include "listening/PosterTable.h"

namespace listening {

namespace {

// The first match wins: with unit 1's word map slot 0 plays file 6, and slot 3, not listed, plays
// 3.
unsigned mapped(std::span<const SlotFile> files, unsigned slot) {
    for (const SlotFile& f : files)
        if (f.slot == slot) return f.file;
    return slot;
}

}  // namespace

const PosterRow* posterRow(int unit) {
    for (const PosterRow& row : kPosterPages)
        if (row.unit == unit) return &row;
    return nullptr;
}

unsigned wordFileOf(const PosterRow& row, unsigned slot) { return mapped(row.wordFiles, slot); }
unsigned numberFileOf(const PosterRow& row, unsigned slot) { return mapped(row.numberFiles, slot); }

std::string wordSoundPath(unsigned file) { return "sounds/main/word" + std::to_string(file) + ".mp3"; }
std::string numberSoundPath(unsigned file) { return "sounds/main/num" + std::to_string(file) + ".mp3"; }

}  // namespace listening
