// The instance names of a multi-select page, read by the page and written by the content builder.
#pragma once

#include <string>

namespace exercises {

// "ch" + n.
inline std::string chipName(int n) { return "ch" + std::to_string(n); }

}  // namespace exercises
