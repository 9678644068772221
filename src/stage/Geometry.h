// Points, rectangles and the scale-and-translate transform that places a clip in its parent.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace stage {

struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool empty() const { return width <= 0 || height <= 0; }
    bool contains(Point p) const { return p.x >= x && p.x <= right() && p.y >= y && p.y <= bottom(); }
    // True when `inner` lies wholly inside this rectangle, edges included.
    bool holds(const Rect& inner) const {
        return x <= inner.x && y <= inner.y && right() >= inner.right() && bottom() >= inner.bottom();
    }
    // True when the two rectangles share some area; touching edges do not count.
    bool overlaps(const Rect& o) const { return x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom(); }
    // The box over both; its right and bottom edges reach both rectangles' even where the
    // subtraction rounds down.
    Rect united(const Rect& o) const {
        const double l = std::min(x, o.x), t = std::min(y, o.y);
        const double r = std::max(right(), o.right()), b = std::max(bottom(), o.bottom());
        double w = r - l, h = b - t;
        constexpr double up = std::numeric_limits<double>::infinity();
        while (l + w < r) w = std::nextafter(w, up);
        while (t + h < b) h = std::nextafter(h, up);
        return {l, t, w, h};
    }
    bool operator==(const Rect&) const = default;
};

// Grows an optional rectangle by another one; an absent rectangle means "nothing yet".
inline void unite(std::optional<Rect>& into, const Rect& r) { into = into ? into->united(r) : r; }

// The rectangle `by` larger on every side (smaller for a negative `by`).
inline Rect grow(const Rect& r, double by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }

// The same area with a width and height that are not negative.
inline Rect normalized(const Rect& r) {
    return {std::min(r.x, r.right()), std::min(r.y, r.bottom()), std::abs(r.width), std::abs(r.height)};
}

// The smallest rectangle holding every point; `pts` must not be empty.
inline Rect pointsBox(const std::vector<Point>& pts) {
    double l = pts.front().x, t = pts.front().y, r = l, b = t;
    for (const Point& p : pts) {
        l = std::min(l, p.x);
        t = std::min(t, p.y);
        r = std::max(r, p.x);
        b = std::max(b, p.y);
    }
    return {l, t, r - l, b - t};
}

// p' = (p * scale) + offset, per axis. Clips are never rotated, so this is the whole transform.
struct Transform {
    double sx = 1, sy = 1, tx = 0, ty = 0;

    Point apply(Point p) const { return {p.x * sx + tx, p.y * sy + ty}; }
    Rect apply(const Rect& r) const {
        const Point a = apply(Point{r.x, r.y});
        const Point b = apply(Point{r.right(), r.bottom()});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
    // The inverse; empty when a scale is 0, because such a clip has no area.
    std::optional<Transform> inverted() const {
        if (sx == 0 || sy == 0) return std::nullopt;
        return Transform{1 / sx, 1 / sy, -tx / sx, -ty / sy};
    }
    // this after inner: first inner, then this.
    Transform after(const Transform& inner) const {
        return {sx * inner.sx, sy * inner.sy, sx * inner.tx + tx, sy * inner.ty + ty};
    }
    bool singular() const { return sx == 0 || sy == 0; }
};

}  // namespace stage
