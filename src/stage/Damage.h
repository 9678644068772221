// The parts of the stage that changed since they were last drawn: a few rectangles, merged as they
// come in, so that drawing a frame stays a handful of clipped areas however many clips changed.
// Two rectangles may overlap a little where one box over both would cover more than the two do.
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

    // The cells that a stroked segment is cut into along its longer axis, in stage units: fixed,
    // so that the boxes of a line's old and new places meet cell by cell.
    static constexpr double kSegmentCell = 64;

    // Adds an area; an empty or non-finite one adds nothing. Pairs whose box is no larger than the
    // two apart become one; an area inside one already there adds nothing.
    void add(const Rect& r);
    void add(const Damage& other);
    // Adds the area a segment from `a` to `b` stroked `halfWidth` out on each side covers (with
    // round caps): a box for each cell it crosses, so a diagonal line marks far less than its box.
    void addSegment(Point a, Point b, double halfWidth);
    void clear() { rects_.clear(); }
    bool empty() const { return rects_.empty(); }
    const std::vector<Rect>& rects() const { return rects_; }
    // The sum of the rectangles' areas (where two overlap, that part counts twice).
    double area() const;
    // The box around every rectangle; empty when there are none.
    std::optional<Rect> extent() const;
    bool overlaps(const Rect& r) const;

private:
    std::vector<Rect> rects_;
};

}  // namespace stage
