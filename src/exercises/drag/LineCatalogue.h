// The line-matching pages of the course as data: one row per page, keyed by unit, module and
// class name. A row is a drag-and-drop row with the connector's settings added; the page code
// runs the line-matching page with it, and the content builder draws each page from it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "exercises/drag/DragCatalogue.h"

namespace exercises {

// The word-sound buttons beside a page's exercise: "word" + n plays
// "sounds/" + folder + "/word" + (firstFile + n) + ".mp3", n = 0 .. count - 1.
struct LineWordSounds {
    std::string_view folder;  // "workbook", "workBook" or "activities", exactly as the page writes it
    int firstFile = 0;
    int count = 0;
};

// The art's placed clips "d" + first .. "d" + (first + count - 1), which no code touches.
struct PlacedClips {
    int first = 0;
    int count = 0;
};

struct LinePage : DragPage {
    std::uint32_t lineColor = 0x999999;
    std::size_t lineDepth = 0;  // the child index at which every item's line layer is inserted
    bool occupancy = true;      // a target takes one item; without it, any number
    PlacedClips placedD;
    std::optional<LineWordSounds> wordSounds;
};

// The word-sound buttons' scales on every line-matching page that has them.
inline constexpr double kLinePressScale = 1.05;
inline constexpr double kLineReleaseScale = 1;

// Every line-matching page, ordered by unit, then module in tab order.
std::span<const LinePage> linePages();

}  // namespace exercises
