// The word-search page as data: its ten-by-ten letter grid, with the cells that set-up fills at
// random, and the two end cells of each hidden word.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "exercises/common/ExerciseSettings.h"

namespace exercises {

inline constexpr int kGridSize = 10;
// A grid cell that set-up fills with a random letter.
inline constexpr char kRandomCell = '%';

// [column, row], counted from 0 at the top-left cell.
struct GridCell {
    int column = 0;
    int row = 0;
    bool operator==(const GridCell&) const = default;
};

// A hidden word by its two end cells; either may be the start of a drag.
struct HiddenWord {
    GridCell first;
    GridCell second;
};

// `Good` alone, where `Wrong` would be too; no sounds stopped, the check button never locked.
struct WordSearchPage : PageKey, ExerciseSettings {
    // Rows top to bottom, each ten letters left to right; `kRandomCell` marks a random one.
    std::array<std::string_view, kGridSize> grid;
    std::array<HiddenWord, 6> solutions;  // `solutionsArray`, in its order
};

// The one word-search page of the course, alone and as its kind's catalogue.
const WordSearchPage& wordSearchPage();
std::span<const WordSearchPage> wordSearchPages();

// The fixed letters from one end cell of a hidden word to the other, in the order first to
// second; empty when the two cells share no row, column or diagonal or a cell on the way is
// random or off the grid.
std::string lettersBetween(const WordSearchPage& page, GridCell from, GridCell to);

}  // namespace exercises
