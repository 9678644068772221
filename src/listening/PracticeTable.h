// The practice pages of every unit, one row a page: the one table the page code and the content
// builder both read.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace listening {

struct PracticeRow {
    int unit;
    int page;  // 1 or 2: the practice navigator's frame the page stands on
    std::string_view className;
    int buttons;    // "word0" .. "word" + (buttons - 1)
    int firstFile;  // button n plays "sounds/pracrice/word" + (firstFile + n) + ".mp3"
    double pressScale;
    double releaseScale;
};

// Page 1 of units 6, 7 and 9 repeats a page-1 row whose files end just before that unit's page 2
// starts: unit 1's for units 6 and 9 (files 0 to 5), unit 2's for unit 7 (files 0 to 6).
// clang-format off
inline constexpr std::array<PracticeRow, 20> kPracticePages{{
    {1, 1, "practice1_6", 6, 0, 1.1, 1.2},
    {1, 2, "practice2_23", 6, 6, 1.1, 1.2},
    {2, 1, "practice1_6", 7, 0, 1.1, 1.2},
    {2, 2, "practice2_24", 5, 7, 1.1, 1.2},
    {3, 1, "practice1_6", 5, 0, 0.9, 1},
    {3, 2, "practice2_20", 5, 8, 0.9, 1},
    {4, 1, "practice1_6", 5, 0, 1.1, 1.2},
    {4, 2, "practice2_17", 6, 5, 1.1, 1.2},
    {5, 1, "practice1_6", 4, 0, 0.9, 1},
    {5, 2, "practice2_21", 4, 4, 0.9, 1},
    {6, 1, "practice1_6", 6, 0, 1.1, 1.2},
    {6, 2, "practice2_14", 4, 6, 1.1, 1.2},
    {7, 1, "practice1_6", 7, 0, 1.1, 1.2},
    {7, 2, "practice2_23", 7, 7, 1.1, 1.2},
    {8, 1, "practice1_6", 7, 0, 0.9, 1},
    {8, 2, "practice2_19", 5, 7, 0.9, 1},
    {9, 1, "practice1_6", 6, 0, 1.1, 1.2},
    {9, 2, "practice2_30", 8, 6, 1.1, 1.2},
    {10, 1, "practice1_6", 6, 0, 1, 1.1},
    {10, 2, "practice2_30", 7, 8, 1.1, 1.2},
}};
// clang-format on

// The row of a unit's page; null when there is none.
constexpr const PracticeRow* findPracticeRow(int unit, int page) {
    for (const PracticeRow& row : kPracticePages)
        if (row.unit == unit && row.page == page) return &row;
    return nullptr;
}

// The page's `soundArray`: entry n for button "word" + n.
std::vector<std::string> practiceSounds(const PracticeRow& row);

}  // namespace listening
