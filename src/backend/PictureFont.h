// The picture font: the colour emoji font that draws the course's pictures, and the test of
// whether it draws a picture, so that one it cannot draw is shown as its word instead of as boxes
// of missing glyphs.
#pragma once

#include <string>

#include "backend/Cairo.h"

namespace backend {

inline constexpr const char* kPictureFont = "Noto Color Emoji";

// `emoji` laid out in the picture font at `size` stage units.
LayoutPtr pictureLayout(PangoContext* context, const std::string& emoji, double size);

// Whether the picture font itself draws every glyph of the layout: none is missing and none
// comes from another font that fontconfig fell back to.
bool drawnByPictureFont(PangoLayout* layout);

}  // namespace backend
