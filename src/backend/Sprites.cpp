// Small shapes drawn once into pixels of their own, which every tile they reach copies.
#include <algorithm>
#include <cmath>
#include <functional>

#include "backend/Renderer.h"

namespace backend {

namespace {

void mix(std::size_t& seed, double v) {
    // The shifted seed makes the result depend on order, so the same numbers in swapped fields,
    // such as sx and sy, usually give different hashes.
    seed ^= std::hash<double>{}(v) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

}  // namespace

void Renderer::setMatrix(cairo_t* cr, const stage::Transform& t, int left, int top) {
    cairo_matrix_t m;
    // Subtracting the corner after scaling keeps it in whole target pixels: with tx 300.25 and
    // left 256, the shape's origin lands at 44.25.
    cairo_matrix_init(&m, t.sx, 0, 0, t.sy, t.tx - left, t.ty - top);
    cairo_set_matrix(cr, &m);
}

std::size_t Renderer::SpriteKeyHash::operator()(const SpriteKey& k) const {
    std::size_t seed = static_cast<std::size_t>(k.kind);
    // Each field that the key's equality compares goes into the seed; equal keys must keep giving
    // equal hashes, or a kept sprite would not be found.
    for (double v : {k.sx, k.sy, k.tx, k.ty, k.box.x, k.box.y, k.box.width, k.box.height, k.radius, k.strokeWidth})
        mix(seed, v);
    for (const stage::Rgba& c : {k.fill, k.stroke})
        for (double v : {c.r, c.g, c.b, c.a}) mix(seed, v);
    return seed;
}

void Renderer::keepSprite(Item& item) {
    using Kind = stage::Primitive::Kind;
    const stage::Primitive& p = *item.shape;
    // Plain rectangles cairo fills about as fast as a sprite is copied.
    if (p.kind != Kind::RoundRect && p.kind != Kind::Ellipse) return;
    const stage::Rect& px = item.pixels;
    // One infinite or NaN term makes the sum non-finite, so this single test guards the casts to
    // int below.
    if (!std::isfinite(px.x + px.y + px.width + px.height)) return;
    // Rounding outwards keeps partly covered edge pixels: a span from 10.3 to 30.8 gives left 10
    // and width 21.
    const double left = std::floor(px.x), top = std::floor(px.y);
    const double width = std::ceil(px.right()) - left, height = std::ceil(px.bottom()) - top;
    // At 1920 × 1080 the limit is 16200 pixels, so 127 × 127 fits and 128 × 128 does not. A shape
    // turned away keeps a null sprite.
    if (!(width >= 1 && height >= 1 && width * height <= kMostSpriteShare * width_ * height_)) return;
    item.spriteX = static_cast<int>(left);
    item.spriteY = static_cast<int>(top);
    // The shape relative to the sprite's corner: the same shape a whole number of pixels away
    // is the same sprite.
    SpriteKey key{p.kind,
                  item.toPixels.sx,
                  item.toPixels.sy,
                  item.toPixels.tx - left,
                  item.toPixels.ty - top,
                  p.box,
                  p.radius,
                  item.stroke ? p.stroke->width : 0,
                  item.fill.value_or(stage::Rgba{0, 0, 0, 0}),
                  item.stroke.value_or(stage::Rgba{0, 0, 0, 0})};
    // Items hold pointers into this map: adding entries leaves them valid, erasing an entry does
    // not.
    const auto [at, added] = sprites_.try_emplace(std::move(key));
    Sprite& sprite = at->second;
    if (added) {
        sprite.width = static_cast<int>(width);
        sprite.height = static_cast<int>(height);
    }
    sprite.frame = frames_;
    item.sprite = &sprite;
}

void Renderer::drawSprites(const std::vector<PixelRect>& tiles) {
    for (const Item& item : items_) {
        // Items of the same form share one sprite, so the first one reached draws it and the rest
        // skip it here.
        if (!item.sprite || !item.sprite->pixels.empty()) continue;
        const bool reached =
            std::any_of(tiles.begin(), tiles.end(), [&](const PixelRect& t) { return item.pixels.overlaps(t.rect()); });
        if (!reached) continue;
        // Drawn here on the calling thread; the tiles only read the pixels.
        Sprite& sprite = *item.sprite;
        // Zero is transparent, so pixels outside the shape leave what lies beneath unchanged when
        // copied.
        sprite.pixels.assign(static_cast<std::size_t>(sprite.width) * static_cast<std::size_t>(sprite.height), 0);
        SurfacePtr surface(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(sprite.pixels.data()),
                                                               CAIRO_FORMAT_ARGB32, sprite.width, sprite.height,
                                                               sprite.width * 4));
        CairoPtr cr(cairo_create(surface.get()));
        setShapeState(cr.get());
        setMatrix(cr.get(), item.toPixels, item.spriteX, item.spriteY);
        // The area is given in the target's coordinates, although the surface holds only the
        // sprite; the matrix above makes the two agree.
        drawShape(cr.get(), item, PixelRect{item.spriteX, item.spriteY, sprite.width, sprite.height}.rect());
        cr.reset();
        cairo_surface_flush(surface.get());
    }
}

void Renderer::copySprite(cairo_t* cr, const Item& item, int left, int top) {
    Sprite& sprite = *item.sprite;
    if (sprite.pixels.empty()) return;
    // A surface of its own over the shared pixels, so that threads share no cairo object.
    SurfacePtr surface(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(sprite.pixels.data()),
                                                           CAIRO_FORMAT_ARGB32, sprite.width, sprite.height,
                                                           sprite.width * 4));
    // The sprite is already at the target's resolution, so it is placed without scaling: spriteX
    // 300 in a tile starting at 256 goes to 44. The identity matrix stays set afterwards.
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, surface.get(), item.spriteX - left, item.spriteY - top);
    cairo_paint(cr);
}

}  // namespace backend
