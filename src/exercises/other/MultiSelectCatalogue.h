// The multi-select pages of the course as data: one row per page, keyed by unit, module and
// class name. The page code runs the multi-select engine with a row; the content builder draws
// the page's chips from the same row.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>

#include "exercises/common/ExerciseSettings.h"
#include "exercises/other/WordSoundRow.h"

namespace exercises {

// A set of chip numbers, bit n standing for "ch" + n.
using ChipSet = std::uint32_t;
constexpr ChipSet chipSet(std::initializer_list<int> chips) {
    ChipSet set = 0;
    for (const int n : chips) set |= ChipSet{1} << n;
    return set;
}
constexpr bool holds(ChipSet set, int chip) { return chip >= 0 && chip < 32 && (set >> chip) & 1; }

// `Good` and `Wrong` at one point; checks and try-again stop all sounds.
struct MultiSelectPage : PageKey, ExerciseSettings {
    int placed = 0;        // chips "ch0" .. on the page
    int wired = 0;         // `numOfQuestion`: the chips "ch0" .. "ch" + (wired - 1) that take clicks
    ChipSet rightAns = 0;  // the right chips, all among the wired ones
    std::optional<WordSoundRow> wordSounds;
};

// The seven pages, ordered by unit, then module.
std::span<const MultiSelectPage> multiSelectPages();

}  // namespace exercises
