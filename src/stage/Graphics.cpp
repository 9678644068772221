/*
 * Records drawing calls as primitives and answers bounds and hit questions from that list. The
 * style calls set the current line and fill, which lineTo() and shape() copy into what they add,
 * so a later style change leaves earlier primitives alone. lineTo() extends the open path until a
 * style call, a moveTo(), a clear() or another primitive closes it. Calls that change the list
 * raise the revision; setting a style or moving the pen does not.
 */
#include "stage/Graphics.h"

#include <algorithm>
#include <cmath>

namespace stage {

void Graphics::clear() {
    prims_.clear();
    line_.reset();
    fill_.reset();
    openPath_.reset();
    pen_ = {};
    touch();
}

void Graphics::lineStyle(double width, std::uint32_t color, double alpha) {
    line_ = LineStyle{std::max(0.0, width), rgb(color, std::clamp(alpha, 0.0, 1.0))};
    // The open path keeps the style it began with. The pen stays put, so the next lineTo() starts
    // a new path where the old one ended.
    openPath_.reset();
}

void Graphics::noLineStyle() {
    line_.reset();
    openPath_.reset();
}

void Graphics::beginFill(std::uint32_t color, double alpha) {
    fill_ = Fill{rgb(color, std::clamp(alpha, 0.0, 1.0))};
    openPath_.reset();
}

void Graphics::endFill() {
    fill_.reset();
    openPath_.reset();
}

void Graphics::moveTo(double x, double y) {
    pen_ = {x, y};
    openPath_.reset();
}

void Graphics::lineTo(double x, double y) {
    if (!openPath_) {
        Primitive p;
        p.kind = Primitive::Kind::Path;
        p.points.push_back(pen_);
        p.fill = fill_;
        p.stroke = line_;
        prims_.push_back(std::move(p));
        // An index stays right when prims_ grows and moves its elements; a pointer would not.
        openPath_ = prims_.size() - 1;
    }
    pen_ = {x, y};
    prims_[*openPath_].points.push_back(pen_);
    touch();
}

void Graphics::shape(Primitive p) {
    p.fill = fill_;
    p.stroke = line_;
    prims_.push_back(std::move(p));
    openPath_.reset();
    touch();
}

void Graphics::drawRect(double x, double y, double w, double h) {
    Primitive p;
    p.kind = Primitive::Kind::Rect;
    p.box = {x, y, w, h};
    shape(std::move(p));
}

void Graphics::drawRoundRect(double x, double y, double w, double h, double radius) {
    Primitive p;
    p.kind = Primitive::Kind::RoundRect;
    p.box = {x, y, w, h};
    // Keeps the corners from overlapping: a 10 by 40 box asked for radius 20 gets 5.
    // insideRoundRect() relies on this, since its clamps need their limits in order.
    p.radius = std::max(0.0, std::min({radius, w / 2, h / 2}));
    shape(std::move(p));
}

void Graphics::drawEllipse(double x, double y, double w, double h) {
    Primitive p;
    p.kind = Primitive::Kind::Ellipse;
    p.box = {x, y, w, h};
    shape(std::move(p));
}

void Graphics::drawImage(const std::string& path, double x, double y, double w, double h) {
    Primitive p;
    p.kind = Primitive::Kind::Image;
    p.box = {x, y, w, h};
    p.image = path;
    prims_.push_back(std::move(p));
    openPath_.reset();
    touch();
}

void Graphics::drawPicture(const std::string& emoji, const std::string& word, double x, double y, double w, double h) {
    Primitive p;
    p.kind = Primitive::Kind::Picture;
    p.box = {x, y, w, h};
    p.emoji = emoji;
    p.word = word;
    add(std::move(p));
}

// Keeps the fill and stroke the primitive came with instead of the current ones. A Path needs at
// least one point, because bounds() reads the first.
void Graphics::add(Primitive p) {
    prims_.push_back(std::move(p));
    openPath_.reset();
    touch();
}

namespace {

double segmentDistance(Point p, Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    // The place along the segment nearest to p; holding it between the ends gives round caps. From
    // (0, 0) to (10, 0), the point (13, 4) gives 1.3, held to 1, and so a distance of 5. A segment
    // without length counts as a point.
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

bool insidePolygon(Point p, const std::vector<Point>& pts) {
    bool in = false;
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const Point a = pts[i], b = pts[j];
        // Counts the edges to the right of the point; an odd count means inside. A level edge
        // fails the first test, so the division is never by 0.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

bool insideRoundRect(Point p, const Rect& r, double radius) {
    if (!r.contains(p)) return false;
    // The nearest point of the box inset by the radius. With radius 10 and the box at the origin,
    // (2, 2) is measured from (10, 10), about 11.3 away, and is outside.
    const double cx = std::clamp(p.x, r.x + radius, r.right() - radius);
    const double cy = std::clamp(p.y, r.y + radius, r.bottom() - radius);
    return std::hypot(p.x - cx, p.y - cy) <= radius;
}

bool insideEllipse(Point p, const Rect& r) {
    // Also covers the inner ellipse of a stroke wider than the shape: it has no inside, so the
    // whole shape counts as stroke.
    if (r.width <= 0 || r.height <= 0) return false;
    const double nx = (p.x - (r.x + r.width / 2)) / (r.width / 2);
    const double ny = (p.y - (r.y + r.height / 2)) / (r.height / 2);
    return nx * nx + ny * ny <= 1;
}

// The closed outline of a box primitive, for stroke hit tests.
std::vector<Point> outline(const Rect& r) {
    return {{r.x, r.y}, {r.right(), r.y}, {r.right(), r.bottom()}, {r.x, r.bottom()}, {r.x, r.y}};
}

bool onPolyline(Point p, const std::vector<Point>& pts, double halfWidth) {
    if (pts.size() == 1) return std::hypot(p.x - pts[0].x, p.y - pts[0].y) <= halfWidth;
    for (std::size_t i = 1; i < pts.size(); ++i)
        if (segmentDistance(p, pts[i - 1], pts[i]) <= halfWidth) return true;
    return false;
}

}  // namespace

std::optional<Rect> Graphics::bounds() const {
    std::optional<Rect> all;
    for (const Primitive& p : prims_) {
        // A box drawn with a negative width or height spans the other way.
        const Rect box = p.kind == Primitive::Kind::Path ? pointsBox(p.points) : Transform{}.apply(p.box);
        unite(all, p.stroke ? grow(box, p.stroke->width / 2) : box);
    }
    return all;
}

bool Graphics::contains(Point pt) const {
    for (const Primitive& p : prims_) {
        // A stroke thinner than 1 is hit as if it were 1 wide, so that a hairline can still be
        // pointed at.
        const double half = p.stroke ? std::max(p.stroke->width / 2, 0.5) : 0;
        switch (p.kind) {
        case Primitive::Kind::Image:
        case Primitive::Kind::Picture:
            if (p.box.contains(pt)) return true;
            break;
        case Primitive::Kind::Rect:
            if (p.fill && p.box.contains(pt)) return true;
            if (p.stroke && onPolyline(pt, outline(p.box), half)) return true;
            break;
        case Primitive::Kind::RoundRect:
            if (p.fill && insideRoundRect(pt, p.box, p.radius)) return true;
            // The stroke is a ring: inside the box grown by half the width, but outside the
            // rounded box shrunk by it.
            if (p.stroke && grow(p.box, half).contains(pt) &&
                !insideRoundRect(pt, grow(p.box, -half), std::max(0.0, p.radius - half)))
                return true;
            break;
        case Primitive::Kind::Ellipse:
            if (p.fill && insideEllipse(pt, p.box)) return true;
            if (p.stroke && insideEllipse(pt, grow(p.box, half)) && !insideEllipse(pt, grow(p.box, -half))) return true;
            break;
        case Primitive::Kind::Path:
            // The fill test joins the last point to the first; the stroke test below follows just
            // the segments drawn.
            if (p.fill && p.points.size() >= 3 && insidePolygon(pt, p.points)) return true;
            if (p.stroke && onPolyline(pt, p.points, half)) return true;
            break;
        }
    }
    return false;
}

}  // namespace stage
