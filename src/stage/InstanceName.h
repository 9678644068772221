// Reading the number back from a control's instance name ("btnUnit12", "word3"), as the handlers
// of numbered controls do.
#pragma once

#include <charconv>
#include <optional>
#include <string_view>

namespace stage {

// The decimal number that makes up the whole rest of `name` after its first `prefixLength`
// characters; empty when there is none, or anything else follows.
inline std::optional<unsigned> numberAfter(std::string_view name, std::size_t prefixLength) {
    if (name.size() <= prefixLength) return std::nullopt;
    const char* first = name.data() + prefixLength;
    const char* last = name.data() + name.size();
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end != last) return std::nullopt;
    return value;
}

}  // namespace stage
