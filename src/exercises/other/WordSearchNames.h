// The names and places of the word-search page's parts, read by the page and written by the
// content builder.
#pragma once

#include <string>

#include "exercises/other/WordSearchCatalogue.h"

namespace exercises {

// The board the grid's cells stand on.
inline constexpr const char* kBoard = "bb_mc";
// The top-left corner of the grid's layer of cells, in page coordinates.
inline constexpr double kCellLayerX = 100, kCellLayerY = 145;

// "btn" + column + "," + row.
inline std::string cellName(GridCell cell) {
    return "btn" + std::to_string(cell.column) + "," + std::to_string(cell.row);
}

}  // namespace exercises
