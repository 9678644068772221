// The short names of the exercise sections that the page catalogues write in their rows' columns.
#pragma once

#include <string_view>

#include "course/ModuleTree.h"

namespace exercises::catalogue {

inline constexpr std::string_view kAct = course::kActivities;
inline constexpr std::string_view kRev = course::kReview;
inline constexpr std::string_view kWb = course::kWorkbook;

}  // namespace exercises::catalogue
