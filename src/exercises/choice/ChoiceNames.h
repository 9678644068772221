// The instance names of a single-choice page, read by the page and written by the content
// builder.
#pragma once

#include <cstdint>
#include <string>

namespace exercises {

// "ch" + q + c, q and c as single digits.
inline std::string choiceName(int question, int choice) {
    return "ch" + std::to_string(question) + std::to_string(choice);
}

// "selector" + q.
inline std::string selectorName(std::uint32_t question) { return "selector" + std::to_string(question); }

}  // namespace exercises
