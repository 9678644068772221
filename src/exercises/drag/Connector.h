// The connector of a line-matching item: its own empty drawing layer in the page, and the one
// straight segment drawn on it from the item's home position to where the item stands.
#pragma once

#include <cstddef>
#include <cstdint>

#include "stage/Clip.h"
#include "stage/Geometry.h"

namespace exercises {

// The name every drawn line layer takes.
inline constexpr const char* kConnectorName = "conecter";
inline constexpr double kConnectorWidth = 3;
inline constexpr double kConnectorAlpha = 1;

// A new empty layer at the page's origin, unscaled, inserted at child index `depth` (or on top
// when the page holds fewer children). It takes no mouse input: a line crossing an item or a
// button never stands between them and the learner's press.
stage::ClipPtr insertLineLayer(stage::Clip& page, std::size_t depth);

// Names the layer "conecter", clears it and draws one segment from `home` to `at` (page
// coordinates) of width 3 in `color` at opacity 1. A segment of length zero shows nothing, so
// an item back home shows no connector.
// Drawing what the layer already shows changes nothing, so a connector redrawn unchanged on every
// frame gives the renderer nothing to do.
void drawConnector(stage::Clip& layer, stage::Point home, stage::Point at, std::uint32_t color);

// Takes the connector off its layer.
void clearConnector(stage::Clip& layer);

}  // namespace exercises
