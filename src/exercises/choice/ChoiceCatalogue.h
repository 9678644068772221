// The single-choice pages of the course as data: one row per page, keyed by unit, module and
// class name. The page code runs the engine with a row; the content builder draws each page
// from the same row.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "exercises/common/ExerciseSettings.h"

namespace exercises {

// Where each new highlight goes in the page's child order.
enum class SelectorDepth {
    Top,     // added as the topmost child
    Bottom,  // inserted at child index 0
    Three,   // inserted at child index 3
};

// The word-sound buttons of a page: "word" + n plays "sounds/" + folder + "/word" + (firstFile + n) + ".mp3".
struct ChoiceWordSounds {
    std::string_view folder;  // "review", "activities", "workBook" or "workbook", exactly as the page writes it
    int firstFile = 0;
    int wired = 0;   // buttons wired: word0 .. word(wired - 1)
    int placed = 0;  // buttons placed on the page (one page places one more than it wires)
    double pressScale = 1.05;
    double releaseScale = 1;
};

struct ChoicePage : PageKey, ExerciseSettings {
    int questions = 0;
    int choices = 0;
    std::string_view rightAns;  // one digit per question, in question order: "2122"
    std::string_view selectorClip = "Selector";
    int selectorFrame = 6;
    SelectorDepth selectorDepth = SelectorDepth::Top;
    bool selectorFit = true;
    std::optional<ChoiceWordSounds> wordSounds;
    int inertRowChoices = 0;  // choices of a placed extra row (question questions + 1) that is never wired
};

// The single-choice pages of the activities and review modules, and those of the workbook
// modules. Each list is ordered by unit, then module (activities before review), so a module's
// rows are contiguous; the page plan decides which frame each page stands on.
std::span<const ChoicePage> activitiesReviewPages();
std::span<const ChoicePage> workbookPages();

// The rows of one module, in catalogue order; empty for a module with none.
std::span<const ChoicePage> choicePagesOf(int unit, std::string_view section);

}  // namespace exercises
