#include "exercises/other/WordSearchCatalogue.h"

#include <cstdlib>

namespace exercises {

namespace {

// Unit 5's rooms of a house.
constexpr WordSearchPage kPage = [] {
    WordSearchPage p =
        rowOf<WordSearchPage>({5, "workbook", "Symbol1copy9_41"}, popupsAt({55, 85}, SoundStopMode::None, false));
    p.grid = {"%%%%%%%%%%",  //
              "%%t%%b%%%%",  //
              "%%n%%a%%n%",  //
              "%%u%%sb%e%",  //
              "garage%%h%",  //
              "%fa%dm%%c%",  //
              "%%%ree%%t%",  //
              "moorgnivil",  //
              "moorhtabk%",  //
              "m%%%%%%%%%"};
    p.solutions = {{
        {{5, 1}, {5, 8}},  // basement, column 5 downwards
        {{8, 2}, {8, 8}},  // kitchen, column 8 upwards from the second end
        {{9, 7}, {0, 7}},  // living room, row 7 right to left
        {{7, 8}, {0, 8}},  // bathroom, row 8 right to left
        {{6, 3}, {0, 9}},  // bedroom, diagonally down and to the left
        {{0, 4}, {5, 4}},  // garage, row 4 left to right
    }};
    return p;
}();

int sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

const WordSearchPage& wordSearchPage() { return kPage; }

std::span<const WordSearchPage> wordSearchPages() { return {&kPage, 1}; }

std::string lettersBetween(const WordSearchPage& page, GridCell from, GridCell to) {
    const int dc = to.column - from.column, dr = to.row - from.row;
    if (dc != 0 && dr != 0 && std::abs(dc) != std::abs(dr)) return {};
    const int steps = std::max(std::abs(dc), std::abs(dr));
    std::string out;
    for (int i = 0; i <= steps; ++i) {
        const int c = from.column + sign(dc) * i, r = from.row + sign(dr) * i;
        if (c < 0 || r < 0 || c >= kGridSize || r >= kGridSize) return {};
        const char letter = page.grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
        if (letter == kRandomCell) return {};
        out += letter;
    }
    return out;
}

}  // namespace exercises
