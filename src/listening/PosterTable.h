// The posters of every unit, one row a poster, with their sound paths and instance names: the one
// table the page code and the content builder both read.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "course/ModuleTree.h"

namespace listening {

// A button slot that plays another recording than its own number's.
struct SlotFile {
    unsigned slot;
    unsigned file;
};

// One poster page: everything in which the ten posters differ.
struct PosterRow {
    int unit;
    std::string_view className;
    unsigned words;    // word-sound buttons word0..
    unsigned numbers;  // number buttons num0.., each with its label t0..
    double readRestScale;
    bool outWired;      // OUT runs on a release over read0
    bool releasePlays;  // a release over read0 sets it playing
    std::span<const SlotFile> wordFiles;
    std::span<const SlotFile> numberFiles;
};

namespace posters {
inline constexpr std::array<SlotFile, 2> kUnit1Words{{{0, 6}, {6, 0}}};
inline constexpr std::array<SlotFile, 2> kUnit6Numbers{{{0, 1}, {1, 0}}};
inline constexpr std::array<SlotFile, 7> kUnit7Words{
    {{6, 0}, {11, 0}, {16, 0}, {12, 11}, {17, 16}, {19, 20}, {20, 19}}};
inline constexpr std::array<SlotFile, 1> kUnit10Words{{{4, 0}}};
}  // namespace posters

// Units 1 to 10 in order. Unit 4 has the data of unit 2's page.
inline constexpr std::array<PosterRow, course::kUnits> kPosterPages{{
    {1, "Symbol1copy_1", 13, 12, 1.1, true, false, posters::kUnit1Words, {}},
    {2, "Symbol1copy_1", 9, 10, 1.1, true, true, {}, {}},
    {3, "Symbol1copy_1", 9, 10, 1.1, false, true, {}, {}},
    {4, "Symbol1copy_1", 9, 10, 1.1, true, true, {}, {}},
    {5, "Symbol1copy_1", 9, 10, 1.1, true, true, {}, {}},
    {6, "Symbol1copy_1", 9, 10, 1.3, true, true, {}, posters::kUnit6Numbers},
    {7, "Symbol1copy_1", 26, 10, 1.1, true, true, posters::kUnit7Words, {}},
    {8, "Symbol1copy_1", 12, 10, 0.85, true, true, {}, {}},
    {9, "Symbol1copy_1", 9, 10, 1.3, true, true, {}, {}},
    {10, "Symbol1copy_2", 9, 10, 1.1, true, true, posters::kUnit10Words, {}},
}};

// The row of a unit's poster; null outside 1..10.
const PosterRow* posterRow(int unit);

// The recording a slot plays: its own number's unless the row maps it to another.
unsigned wordFileOf(const PosterRow& row, unsigned slot);
unsigned numberFileOf(const PosterRow& row, unsigned slot);

// Sound paths as the page writes them, relative to the unit's folder.
std::string wordSoundPath(unsigned file);
std::string numberSoundPath(unsigned file);
inline constexpr std::string_view kReadingSound = "sounds/main/read0.mp3";
inline constexpr std::string_view kOpeningSound = "sounds/main/add.mp3";

// Instance names: the page on the poster module's root, and the prefixes of its controls.
inline constexpr std::string_view kPosterPageName = "poster_mc";
inline constexpr std::string_view kWordPrefix = "word";
inline constexpr std::string_view kNumberPrefix = "num";
inline constexpr std::string_view kLabelPrefix = "t";
inline constexpr std::string_view kReadPrefix = "read";

}  // namespace listening
