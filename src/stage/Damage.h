// The parts of the stage that changed since they were last drawn: a few rectangles, merged as they
// come in, so that drawing a frame stays a handful of clipped areas however many clips changed.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "stage/Geometry.h"

namespace stage {

class Damage {
public:
    // More rectangles than this are merged pairwise, the pair that wastes least area first.
    static constexpr std::size_t kMaxRects = 8;

    // Adds an area; an empty or non-finite one adds nothing. Overlapping rectangles, and pairs whose
    // box is no larger than the two apart, become one.
    void add(const Rect& r);
    void add(const Damage& other);
    void clear() { rects_.clear(); }
    bool empty() const { return rects_.empty(); }
    const std::vector<Rect>& rects() const { return rects_; }
    // The sum of the rectangles' areas (they never overlap).
    double area() const;
    // The box around every rectangle; empty when there are none.
    std::optional<Rect> extent() const;
    bool overlaps(const Rect& r) const;

private:
    std::vector<Rect> rects_;
};

}  // namespace stage
