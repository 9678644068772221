// How a text field's characters look.
#pragma once

#include <cstdint>
#include <string>

namespace stage {

enum class TextAlign { Left, Center, Right };

struct TextFormat {
    std::string font = "Comic Neue";
    double size = 20;
    std::uint32_t color = 0x000000;
    bool bold = false;
    TextAlign align = TextAlign::Left;
    bool operator==(const TextFormat&) const = default;
};

}  // namespace stage
