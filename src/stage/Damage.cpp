#include "stage/Damage.h"

#include <cmath>
#include <limits>

namespace stage {

namespace {

double areaOf(const Rect& r) { return r.width * r.height; }

bool covers(const Rect& outer, const Rect& inner) {
    return outer.x <= inner.x && outer.y <= inner.y && outer.right() >= inner.right() &&
           outer.bottom() >= inner.bottom();
}

// Whether one box over both costs no more area than drawing them apart would.
bool worthMerging(const Rect& a, const Rect& b) {
    return a.overlaps(b) || areaOf(a.united(b)) <= areaOf(a) + areaOf(b);
}

}  // namespace

void Damage::add(const Rect& r) {
    if (!(std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height))) return;
    if (r.empty()) return;
    Rect incoming = r;
    // Swallow every rectangle the incoming one overlaps or sits beside, growing it as it goes, so
    // the rectangles kept never overlap.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < rects_.size(); ++i) {
            if (covers(rects_[i], incoming)) return;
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
