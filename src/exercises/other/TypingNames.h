// The instance names of a typing page, read by the page and written by the content builder.
#pragma once

#include <string>

namespace exercises {

// "inPut" + n.
inline std::string fieldName(int n) { return "inPut" + std::to_string(n); }

}  // namespace exercises
