// Where the stage stands on a screen of any size, as a learner must see it: scaled uniformly to
// fit, centred, the rest of the screen bars. Worked out here on its own, not asked of the renderer,
// so that a program that maps the mouse differently misses what the tests aim at.
#pragma once

#include <algorithm>
#include <cmath>

#include "e2e/Screenshot.h"
#include "e2e/XInput.h"
#include "stage/Geometry.h"
#include "stage/Stage.h"

namespace e2e {

struct Letterbox {
    Letterbox(int screenWidth, int screenHeight)
        : scale(std::min(screenWidth / stage::Stage::kWidth, screenHeight / stage::Stage::kHeight)),
          left(static_cast<int>(std::lround((screenWidth - stage::Stage::kWidth * scale) / 2))),
          top(static_cast<int>(std::lround((screenHeight - stage::Stage::kHeight * scale) / 2))),
          width(static_cast<int>(std::lround(stage::Stage::kWidth * scale))),
          height(static_cast<int>(std::lround(stage::Stage::kHeight * scale))) {}

    double scale;
    int left, top, width, height;  // the stage's area in pixels

    PixelPoint toScreen(stage::Point p) const {
        return {static_cast<int>(std::floor(left + p.x * scale)), static_cast<int>(std::floor(top + p.y * scale))};
    }
    // The middle of the pixel, as the program reads a pointer position.
    stage::Point toStage(PixelPoint p) const { return {(p.x - left) / scale, (p.y - top) / scale}; }
    // The whole pixels inside a stage rectangle.
    PixelRect toScreen(const stage::Rect& r) const {
        const int x0 = static_cast<int>(std::ceil(left + r.x * scale)),
                  y0 = static_cast<int>(std::ceil(top + r.y * scale));
        const int x1 = static_cast<int>(std::floor(left + r.right() * scale));
        const int y1 = static_cast<int>(std::floor(top + r.bottom() * scale));
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

}  // namespace e2e
