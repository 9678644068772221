#include <algorithm>
#include <cmath>
#include <filesystem>

#include "backend/Renderer.h"
#include "stage/Stage.h"

namespace backend {

namespace {

// `c` through the colour transform, its alpha times the clip's; empty when that leaves nothing
// to see.
std::optional<stage::Rgba> shown(const stage::Rgba& c, double alpha, const stage::ColorTransform& color) {
    stage::Rgba out = color.apply(c);
    out.a *= alpha;
    if (!(out.a > 0)) return std::nullopt;
    return out;
}

// Whether cairo can draw through the mapping: finite, and with a determinant it can invert (a
// singular one, of a zero scale, draws nothing anyway).
bool drawable(const stage::Transform& t) {
    const double determinant = t.sx * t.sy;
    return std::isfinite(determinant) && determinant != 0 && std::isfinite(t.tx) && std::isfinite(t.ty);
}

}  // namespace

std::optional<stage::Rect> Renderer::coveredWhole(const stage::Transform& toPixels, const stage::Rect& box,
                                                  double radius) {
    // A rounded box fully covers its box less the corners' reach on one axis; the plain box less
    // that on both is a part of it, and a pixel away from every edge is covered whole.
    const stage::Rect pixels = toPixels.apply(box);
    const double rx = radius * std::abs(toPixels.sx), ry = radius * std::abs(toPixels.sy);
    const stage::Rect inner{pixels.x + rx + 1, pixels.y + ry + 1, pixels.width - 2 * rx - 2,
                            pixels.height - 2 * ry - 2};
    if (inner.empty()) return std::nullopt;
    return inner;
}

// --- the display list, built on the calling thread ---

void Renderer::collect(const stage::Clip& clip, const stage::Transform& parent, double parentAlpha,
                       const stage::ColorTransform& parentColor, const stage::Clip* focus) {
    if (!clip.visible()) return;
    const double alpha = parentAlpha * std::clamp(clip.alpha(), 0.0, 1.0);
    if (!(alpha > 0)) return;
    const stage::Transform toPixels = parent.after(clip.transform());
    // Scales multiplied through nested instances may leave the range of doubles, or a mapping
    // cairo cannot invert, which would spoil the rest of a tile's drawing: such a clip is too
    // large or too small to show.
    if (!drawable(toPixels)) return;
    const stage::ColorTransform color = parentColor.after(clip.colorTransform());

    collectGraphics(clip, toPixels, alpha, color);
    if (const stage::TextField* text = clip.text()) collectText(clip, *text, toPixels, alpha, color, focus == &clip);
    for (const auto& child : clip.children()) collect(*child, toPixels, alpha, color, focus);
}

Renderer::Item& Renderer::push(Item::Kind kind, const stage::Transform& toPixels, const stage::Rect& local) {
    Item& item = items_.emplace_back();
    item.kind = kind;
    item.toPixels = toPixels;
    item.pixels = stage::grow(toPixels.apply(local), kBoundsMargin);
    return item;
}

void Renderer::collectGraphics(const stage::Clip& clip, const stage::Transform& toPixels, double alpha,
                               const stage::ColorTransform& color) {
    const std::filesystem::path& appDir = clip.stage().appDir();
    for (const stage::Primitive& p : clip.graphics().primitives()) {
        using Kind = stage::Primitive::Kind;
        if (p.kind == Kind::Picture) {
            noteFontUser(clip.module());
            noteGlyphScale(toPixels);
            collectPicture(p, toPixels, alpha, color);
            continue;
        }
        if (p.kind == Kind::Image) {
            if (p.box.width <= 0 || p.box.height <= 0 || p.image.empty()) continue;
            cairo_surface_t* image = images_.get(appDir, p.image, color, clip.module());
            if (!image) continue;
            Item& item = push(Item::Kind::Image, toPixels, p.box);
            item.shape = &p;
            item.image.reset(cairo_surface_reference(image));
            item.alpha = alpha;
            continue;
        }
        if (p.kind == Kind::Path ? p.points.empty()
                                 : (p.kind == Kind::Ellipse && (p.box.width == 0 || p.box.height == 0)))
            continue;
        auto fill = p.fill ? shown(p.fill->color, alpha, color) : std::nullopt;
        auto stroke = p.stroke && p.stroke->width > 0 ? shown(p.stroke->color, alpha, color) : std::nullopt;
        if (!fill && !stroke) continue;
        const stage::Rect box = p.kind == Kind::Path ? stage::pointsBox(p.points) : p.box;
        Item& item = push(Item::Kind::Shape, toPixels, stroke ? stage::grow(box, p.stroke->width / 2) : box);
        item.shape = &p;
        item.fill = fill;
        item.stroke = stroke;
        if (fill && fill->a >= 1 && (p.kind == Kind::Rect || p.kind == Kind::RoundRect))
            item.hides = coveredWhole(toPixels, stage::normalized(p.box), p.kind == Kind::RoundRect ? p.radius : 0);
    }
}

void Renderer::collectText(const stage::Clip& clip, const stage::TextField& text, const stage::Transform& toPixels,
                           double alpha, const stage::ColorTransform& color, bool focused) {
    if (!(text.format().size > 0)) return;
    const auto ink = shown(stage::rgb(text.format().color), alpha, color);
    if (!ink) return;
    noteFontUser(clip.module());
    noteGlyphScale(toPixels);
    const Layout& l = layoutFor(clip, text, toPixels);
    const std::optional<stage::Rect> caret = focused && text.input() ? std::optional(l.caret) : std::nullopt;
    Item& item = push(Item::Kind::Text, toPixels, caret ? l.extent.united(*caret) : l.extent);
    item.text = &l;
    item.color = *ink;
    item.caret = caret;
}

void Renderer::collectPicture(const stage::Primitive& p, const stage::Transform& toPixels, double alpha,
                              const stage::ColorTransform& color) {
    // A box that is empty or not finite shows nothing, and could not be told from another.
    const stage::Rect& b = p.box;
    if (b.width == 0 || b.height == 0 || !std::isfinite(b.x + b.y + b.width + b.height)) return;
    const PictureArt& art = pictureFor(p);
    if (art.frame) {
        if (auto stroke = shown(art.frame->stroke->color, alpha, color)) {
            Item& item = push(Item::Kind::Shape, toPixels, stage::grow(art.frame->box, kPictureFrameWidth / 2));
            item.shape = &*art.frame;
            item.stroke = stroke;
        }
    }
    // Colour glyphs keep their own colours; the ink only carries the alpha for them.
    const auto ink = shown(stage::rgb(kPictureFrameColor), alpha, color);
    if (!ink || art.glyphs.runs.empty()) return;
    Item& item = push(Item::Kind::Text, toPixels, art.glyphs.extent);
    item.text = &art.glyphs;
    item.color = *ink;
}

}  // namespace backend
