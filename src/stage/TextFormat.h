// How a text field's characters look.
#pragma once

#include <cstdint>
#include <string>

namespace stage {

// The course's face, and the face that stands in for it, and for any face a module names, where
// this machine does not have it.
inline constexpr const char* kCourseFont = "Comic Neue";
inline constexpr const char* kFallbackFont = "DejaVu Sans";

enum class TextAlign { Left, Center, Right };

struct TextFormat {
    std::string font = kCourseFont;
    double size = 20;
    std::uint32_t color = 0x000000;
    bool bold = false;
    TextAlign align = TextAlign::Left;
    bool operator==(const TextFormat&) const = default;
};

}  // namespace stage
