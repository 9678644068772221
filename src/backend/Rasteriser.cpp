#include <algorithm>
#include <cmath>
#include <numbers>

#include "backend/Renderer.h"
#include "stage/Stage.h"

namespace backend {

namespace {

constexpr double kPi = std::numbers::pi;

void roundRectPath(cairo_t* cr, const stage::Rect& r, double radius) {
    radius = std::min({radius, std::abs(r.width) / 2, std::abs(r.height) / 2});
    if (radius <= 0) {
        cairo_rectangle(cr, r.x, r.y, r.width, r.height);
        return;
    }
    const double l = std::min(r.x, r.right()), t = std::min(r.y, r.bottom());
    const double rr = std::max(r.x, r.right()), b = std::max(r.y, r.bottom());
    cairo_new_sub_path(cr);
    cairo_arc(cr, rr - radius, t + radius, radius, -kPi / 2, 0);
    cairo_arc(cr, rr - radius, b - radius, radius, 0, kPi / 2);
    cairo_arc(cr, l + radius, b - radius, radius, kPi / 2, kPi);
    cairo_arc(cr, l + radius, t + radius, radius, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

// The path is built in a unit circle's coordinates and kept in device space, so the stroke width
// stays that of the clip.
void ellipsePath(cairo_t* cr, const stage::Rect& r) {
    cairo_matrix_t saved;
    cairo_get_matrix(cr, &saved);
    cairo_translate(cr, r.x + r.width / 2, r.y + r.height / 2);
    cairo_scale(cr, std::abs(r.width) / 2, std::abs(r.height) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_close_path(cr);
    cairo_set_matrix(cr, &saved);
}

void shapePath(cairo_t* cr, const stage::Primitive& p) {
    using Kind = stage::Primitive::Kind;
    switch (p.kind) {
    case Kind::Rect:
        cairo_rectangle(cr, p.box.x, p.box.y, p.box.width, p.box.height);
        break;
    case Kind::RoundRect:
        roundRectPath(cr, p.box, p.radius);
        break;
    case Kind::Ellipse:
        ellipsePath(cr, p.box);
        break;
    case Kind::Path:
        cairo_move_to(cr, p.points[0].x, p.points[0].y);
        // A lone point is a dot: a zero-length line still gets its round caps.
        if (p.points.size() == 1) cairo_line_to(cr, p.points[0].x, p.points[0].y);
        for (std::size_t i = 1; i < p.points.size(); ++i) cairo_line_to(cr, p.points[i].x, p.points[i].y);
        break;
    case Kind::Image:
    case Kind::Picture:
        break;
    }
}

void setSource(cairo_t* cr, const stage::Rgba& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

}  // namespace

// --- drawing, tile by tile ---

namespace {

// The outline of a box or a circle as the edges its stroke would have with round joins: the edge
// grown and shrunk by half the stroke's width. Empty for shapes whose offset edges are not shapes
// of the same kind (an ellipse's are not ellipses, a path's are not paths), and for circles that
// the mapping to pixels would stretch.
struct OutlineEdges {
    stage::Rect outer, inner;
    double outerRadius = 0, innerRadius = 0;
    bool circle = false;
    bool innerEmpty() const { return !(inner.width > 0 && inner.height > 0); }
};

std::optional<OutlineEdges> outlineEdges(const stage::Primitive& p, const stage::Transform& toPixels) {
    using Kind = stage::Primitive::Kind;
    const stage::Rect box = stage::normalized(p.box);
    const double half = p.stroke->width / 2;
    OutlineEdges e{stage::grow(box, half), stage::grow(box, -half)};
    switch (p.kind) {
    case Kind::Rect:
    case Kind::RoundRect: {
        const double radius = p.kind == Kind::RoundRect ? std::min({p.radius, box.width / 2, box.height / 2}) : 0;
        e.outerRadius = radius + half;
        e.innerRadius = std::max(0.0, radius - half);
        return e;
    }
    case Kind::Ellipse:
        if (box.width != box.height || std::abs(toPixels.sx) != std::abs(toPixels.sy)) return std::nullopt;
        e.circle = true;
        return e;
    default:
        return std::nullopt;
    }
}

void edgePath(cairo_t* cr, const OutlineEdges& e, bool inner) {
    const stage::Rect& r = inner ? e.inner : e.outer;
    if (e.circle) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, r.x + r.width / 2, r.y + r.height / 2, r.width / 2, 0, 2 * kPi);
        cairo_close_path(cr);
    } else {
        roundRectPath(cr, r, inner ? e.innerRadius : e.outerRadius);
    }
}

}  // namespace

// A box or circle with an outline, drawn as fills, since cairo fills several times faster than it
// strokes. With an opaque fill and an opaque outline: the outline's outer edge in the outline's
// colour, then its inner edge in the fill's. With an outline alone: the ring between the two
// edges. The pixels are those of the fill and the stroke.
bool Renderer::drawOutlineAsFills(cairo_t* cr, const Item& item, const stage::Rect& tile) {
    const stage::Primitive& p = *item.shape;
    if (!item.stroke) return false;
    const bool opaqueBox = item.fill && item.fill->a >= 1 && item.stroke->a >= 1;
    if (item.fill && !opaqueBox) return false;
    const auto edges = outlineEdges(p, item.toPixels);
    if (!edges) return false;
    // A tile inside the fill's own part shows the fill alone (a page's panel, say).
    if (opaqueBox && !edges->circle && !edges->innerEmpty())
        if (const auto whole = coveredWhole(item.toPixels, edges->inner, edges->innerRadius);
            whole && whole->holds(tile)) {
            setSource(cr, *item.fill);
            cairo_paint(cr);
            return true;
        }
    setSource(cr, *item.stroke);
    edgePath(cr, *edges, false);
    if (opaqueBox || edges->innerEmpty()) {
        cairo_fill(cr);
    } else {
        edgePath(cr, *edges, true);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    }
    if (opaqueBox && !edges->innerEmpty()) {
        setSource(cr, *item.fill);
        edgePath(cr, *edges, true);
        cairo_fill(cr);
    }
    return true;
}

void Renderer::setShapeState(cairo_t* cr) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Curves flattened to within a quarter pixel look the same and cost less to fill.
    cairo_set_tolerance(cr, 0.25);
}

void Renderer::drawShape(cairo_t* cr, const Item& item, const stage::Rect& area) {
    if (drawOutlineAsFills(cr, item, area)) return;
    shapePath(cr, *item.shape);
    // cairo closes open subpaths for filling only, so a path's line stays open.
    if (item.fill) {
        setSource(cr, *item.fill);
        cairo_fill_preserve(cr);
    }
    if (item.stroke) {
        setSource(cr, *item.stroke);
        cairo_set_line_width(cr, item.shape->stroke->width);
        cairo_stroke_preserve(cr);
    }
    cairo_new_path(cr);
}

void Renderer::drawTile(cairo_surface_t* tile, const PixelRect& at) const {
    const int left = at.x, top = at.y;
    const stage::Rect area = at.rect();
    CairoPtr owner(cairo_create(tile));
    cairo_t* cr = owner.get();

    // What lies under an opaque box that covers the whole tile cannot show: drawing starts there.
    // Its pixels are the same either way, since each of them is painted over in full.
    std::optional<std::size_t> hiding;
    for (std::size_t i = items_.size(); i-- > 0;)
        if (items_[i].hides && items_[i].hides->holds(area)) {
            hiding = i;
            break;
        }
    const std::size_t first = hiding.value_or(0);

    // Nothing drawn off the stage reaches the bars. The clip is kept to whole pixels because
    // cairo clips to a pixel-aligned box without a mask.
    const double stageLeft = std::round(fit_.tx), stageRight = std::round(fit_.tx + stage::Stage::kWidth * fit_.sx);
    const double stageTop = std::round(fit_.ty), stageBottom = std::round(fit_.ty + stage::Stage::kHeight * fit_.sy);
    const stage::Rect onStage{stageLeft, stageTop, stageRight - stageLeft, stageBottom - stageTop};
    // The bars and the stage's colour, unless a box painted over in full hides the whole tile.
    const bool painted = hiding && onStage.holds(area);
    if (!painted) {
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    }
    cairo_rectangle(cr, onStage.x - left, onStage.y - top, onStage.width, onStage.height);
    cairo_clip(cr);
    if (!painted) {
        setSource(cr, stage::rgb(kStageColor));
        cairo_paint(cr);
    }

    setShapeState(cr);
    for (std::size_t i = first; i < items_.size(); ++i) {
        const Item& item = items_[i];
        if (!item.pixels.overlaps(area)) continue;
        if (item.sprite) {
            copySprite(cr, item, left, top);
            continue;
        }
        setMatrix(cr, item.toPixels, left, top);
        switch (item.kind) {
        case Item::Kind::Shape:
            drawShape(cr, item, area);
            break;
        case Item::Kind::Image: {
            const stage::Rect& box = item.shape->box;
            const int iw = cairo_image_surface_get_width(item.image.get());
            const int ih = cairo_image_surface_get_height(item.image.get());
            cairo_save(cr);
            cairo_rectangle(cr, box.x, box.y, box.width, box.height);
            cairo_clip(cr);
            cairo_translate(cr, box.x, box.y);
            cairo_scale(cr, box.width / iw, box.height / ih);
            cairo_set_source_surface(cr, item.image.get(), 0, 0);
            // Edge pixels repeat outwards so a scaled picture does not fade at its border.
            cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_paint_with_alpha(cr, item.alpha);
            cairo_restore(cr);
            break;
        }
        case Item::Kind::Text:
            setSource(cr, item.color);
            for (const GlyphRun& run : item.text->runs) {
                cairo_set_scaled_font(cr, run.font.get());
                cairo_show_glyphs(cr, run.glyphs.data(), static_cast<int>(run.glyphs.size()));
            }
            if (item.caret) {
                cairo_rectangle(cr, item.caret->x, item.caret->y, item.caret->width, item.caret->height);
                cairo_fill(cr);
            }
            break;
        }
    }
}

}  // namespace backend
