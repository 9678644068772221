// The line-matching pages of the course as data: one row per page, keyed by unit, module and
// class name. The page code runs the line-matching page with a row; the content builder draws
// each page from the same row.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "exercises/common/ExerciseSettings.h"

namespace exercises {

// The two sets of handler names line-matching pages use; their steps are the same.
enum class LineFamily {
    CheckWords,   // `checkWords`, `Wrong` closed by `removefeedBack`
    CheckAnswer,  // `checkAnswer`, `Wrong` closed by `removeFeedback`
};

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

struct LinePage {
    int unit = 0;
    std::string_view section;    // "activities", "review" or "workbook"
    std::string_view className;  // unique within its module only
    int items = 0;               // drag0 .. drag(items - 1) onto drop0 .. drop(items - 1)
    LineFamily family = LineFamily::CheckWords;
    std::uint32_t lineColor = 0x999999;
    int lineDepth = 0;  // the child index at which every item's line layer is inserted
    PopupPos popupPos;  // `Good` and `Wrong` alike
    bool occupancy = true;  // a target takes one item; without it, any number
    bool lockCheckBtn = false;
    PlacedClips placedD;
    std::optional<LineWordSounds> wordSounds;
};

inline constexpr double kLinePressScale = 1.05;
inline constexpr double kLineReleaseScale = 1;

// Every line-matching page, ordered by unit, then module in tab order.
std::span<const LinePage> linePages();

}  // namespace exercises
