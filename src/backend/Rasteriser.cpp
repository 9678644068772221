#include <algorithm>
#include <cmath>
#include <numbers>

#include "backend/Renderer.h"
#include "stage/Stage.h"

namespace backend {

namespace {

constexpr double kPi = std::numbers::pi;

void setMatrix(cairo_t* cr, const stage::Transform& t, int left, int top) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.sx, 0, 0, t.sy, t.tx - left, t.ty - top);
    cairo_set_matrix(cr, &m);
}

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

// A filled rectangle or rounded rectangle with an opaque fill and an opaque outline, drawn as two
// fills: the outline's outer edge in the outline's colour, then its inner edge in the fill's.
// With round joins those edges are rounded rectangles themselves, so the pixels are those of a
// fill and a stroke, and cairo fills several times faster than it strokes.
bool Renderer::drawOpaqueFramedBox(cairo_t* cr, const Item& item) {
    const stage::Primitive& p = *item.shape;
    using Kind = stage::Primitive::Kind;
    if ((p.kind != Kind::Rect && p.kind != Kind::RoundRect) || !item.fill || !item.stroke || item.fill->a < 1 ||
        item.stroke->a < 1)
        return false;
    const stage::Rect box = stage::normalized(p.box);
    const double half = p.stroke->width / 2;
    const double radius = p.kind == Kind::RoundRect ? std::min({p.radius, box.width / 2, box.height / 2}) : 0;
    setSource(cr, *item.stroke);
    roundRectPath(cr, stage::grow(box, half), radius + half);
    cairo_fill(cr);
    const stage::Rect inner = stage::grow(box, -half);
    if (inner.width > 0 && inner.height > 0) {
        setSource(cr, *item.fill);
        roundRectPath(cr, inner, std::max(0.0, radius - half));
        cairo_fill(cr);
    }
    return true;
}

void Renderer::drawTile(cairo_surface_t* tile, const PixelRect& at) const {
    const int left = at.x, top = at.y;
    const stage::Rect area{static_cast<double>(at.x), static_cast<double>(at.y), static_cast<double>(at.width),
                           static_cast<double>(at.height)};
    CairoPtr owner(cairo_create(tile));
    cairo_t* cr = owner.get();

    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);

    // Nothing drawn off the stage reaches the bars. The clip is kept to whole pixels because
    // cairo clips to a pixel-aligned box without a mask.
    const double stageLeft = std::round(fit_.tx), stageRight = std::round(fit_.tx + stage::Stage::kWidth * fit_.sx);
    const double stageTop = std::round(fit_.ty), stageBottom = std::round(fit_.ty + stage::Stage::kHeight * fit_.sy);
    cairo_rectangle(cr, stageLeft - left, stageTop - top, stageRight - stageLeft, stageBottom - stageTop);
    cairo_clip(cr);
    setSource(cr, stage::rgb(kStageColor));
    cairo_paint(cr);

    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Curves flattened to within a quarter pixel look the same and cost less to fill.
    cairo_set_tolerance(cr, 0.25);
    // What lies under an opaque box that covers the whole tile cannot show: drawing starts there.
    // Its pixels are the same either way, since each of them is painted over in full.
    std::size_t first = 0;
    for (std::size_t i = items_.size(); i-- > 0;) {
        const std::optional<stage::Rect>& hides = items_[i].hides;
        if (hides && hides->x <= area.x && hides->y <= area.y && hides->right() >= area.right() &&
            hides->bottom() >= area.bottom()) {
            first = i;
            break;
        }
    }
    for (std::size_t i = first; i < items_.size(); ++i) {
        const Item& item = items_[i];
        if (!item.pixels.overlaps(area)) continue;
        setMatrix(cr, item.toPixels, left, top);
        switch (item.kind) {
        case Item::Kind::Shape:
            if (drawOpaqueFramedBox(cr, item)) break;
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
