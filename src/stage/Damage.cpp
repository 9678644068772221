#include "stage/Damage.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace stage {

namespace {

double areaOf(const Rect& r) { return r.width * r.height; }

// Whether one box over both costs no more area than drawing them apart would.
bool worthMerging(const Rect& a, const Rect& b) { return areaOf(a.united(b)) <= areaOf(a) + areaOf(b); }

// More cells than this and a segment is marked as its box: so long a line crosses most of what
// lies in its box anyway.
constexpr double kMostCells = 64;

}  // namespace

void Damage::add(const Rect& r) {
    if (!(std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height))) return;
    if (r.empty()) return;
    Rect incoming = r;
    // Swallow every rectangle that the incoming one is worth merging with, growing it as it goes.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < rects_.size(); ++i) {
            if (rects_[i].holds(incoming)) return;
            if (!worthMerging(rects_[i], incoming)) continue;
            incoming = incoming.united(rects_[i]);
            rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(i));
            merged = true;
            break;
        }
    }
    if (rects_.size() < kMaxRects) {
        rects_.push_back(incoming);
        return;
    }
    // Full: merge the two rectangles (the new one among them) whose common box wastes least.
    rects_.push_back(incoming);
    std::size_t bestA = 0, bestB = 1;
    double bestWaste = std::numeric_limits<double>::infinity();
    for (std::size_t a = 0; a < rects_.size(); ++a)
        for (std::size_t b = a + 1; b < rects_.size(); ++b) {
            const double waste = areaOf(rects_[a].united(rects_[b])) - areaOf(rects_[a]) - areaOf(rects_[b]);
            if (waste < bestWaste) bestWaste = waste, bestA = a, bestB = b;
        }
    const Rect joined = rects_[bestA].united(rects_[bestB]);
    rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(bestB));
    rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(bestA));
    // The joined box may now reach over others: it goes in again as a new one.
    add(joined);
}

void Damage::addSegment(Point a, Point b, double halfWidth) {
    if (!(std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(b.x) && std::isfinite(b.y) &&
          std::isfinite(halfWidth)))
        return;
    const double h = std::max(0.0, halfWidth);
    // u runs along the longer axis, v across it; boxes are cut at multiples of the cell along u.
    const bool alongX = std::abs(b.x - a.x) >= std::abs(b.y - a.y);
    double u0 = alongX ? a.x : a.y, v0 = alongX ? a.y : a.x;
    double u1 = alongX ? b.x : b.y, v1 = alongX ? b.y : b.x;
    if (u0 > u1) std::swap(u0, u1), std::swap(v0, v1);
    const double lo = u0 - h, hi = u1 + h;
    const auto box = [&](double ua, double ub, double va, double vb) {
        return alongX ? Rect{ua, va, ub - ua, vb - va} : Rect{va, ua, vb - va, ub - ua};
    };
    if ((hi - lo) / kSegmentCell > kMostCells) {
        add(box(lo, hi, std::min(v0, v1) - h, std::max(v0, v1) + h));
        return;
    }
    // Where the centre line is at `u`, kept to the segment.
    const auto vAt = [&](double u) {
        if (u1 == u0) return v0;
        const double t = std::clamp((u - u0) / (u1 - u0), 0.0, 1.0);
        return v0 + (v1 - v0) * t;
    };
    for (double k = std::floor(lo / kSegmentCell); k * kSegmentCell < hi; ++k) {
        const double c0 = std::max(lo, k * kSegmentCell), c1 = std::min(hi, (k + 1) * kSegmentCell);
        // A point of the stroke inside the cell lies within h of the centre line between c0 - h
        // and c1 + h, and the line is straight there: its ends bound it.
        const double va = vAt(c0 - h), vb = vAt(c1 + h);
        add(box(c0, c1, std::min(va, vb) - h, std::max(va, vb) + h));
    }
}

void Damage::add(const Damage& other) {
    for (const Rect& r : other.rects_) add(r);
}

double Damage::area() const {
    double sum = 0;
    for (const Rect& r : rects_) sum += areaOf(r);
    return sum;
}

std::optional<Rect> Damage::extent() const {
    std::optional<Rect> box;
    for (const Rect& r : rects_) unite(box, r);
    return box;
}

bool Damage::overlaps(const Rect& r) const {
    for (const Rect& d : rects_)
        if (d.overlaps(r)) return true;
    return false;
}

}  // namespace stage
