// The instance names of the drag-and-drop pages and the category-sort page's key, read by the
// pages and written by the content builder.
#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace exercises {

// "drag" + n and "drop" + n, n in decimal ("drag10" follows "drag9").
inline std::string dragName(std::size_t n) { return "drag" + std::to_string(n); }
inline std::string dropName(std::size_t n) { return "drop" + std::to_string(n); }

// The category-sort page: the category of each item, by item index, and its slots.
inline constexpr std::array<int, 10> kDragQuestion{0, 0, 1, 1, 0, 1, 1, 1, 1, 0};
inline constexpr int kCategories = 2;
inline constexpr int kSlotsPerCategory = 10;
// An item is right on any of the first this many slots of its category.
inline constexpr int kNumOfChoose = 7;

// "ch" + category digit + slot digit.
inline std::string slotName(int category, int slot) { return "ch" + std::to_string(category) + std::to_string(slot); }

}  // namespace exercises
