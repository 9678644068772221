#include "backend/ImageCache.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace backend {

namespace {

// Reads a PNG as a premultiplied ARGB32 surface whatever format cairo chose for it, so the pixel
// code below handles one layout only.
SurfacePtr readPng(const std::string& file) {
    SurfacePtr loaded(cairo_image_surface_create_from_png(file.c_str()));
    if (cairo_surface_status(loaded.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    const int w = cairo_image_surface_get_width(loaded.get()), h = cairo_image_surface_get_height(loaded.get());
    if (w <= 0 || h <= 0) return nullptr;
    if (cairo_image_surface_get_format(loaded.get()) == CAIRO_FORMAT_ARGB32) return loaded;
    SurfacePtr argb(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    CairoPtr cr(cairo_create(argb.get()));
    cairo_set_source_surface(cr.get(), loaded.get(), 0, 0);
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr.get());
    cr.reset();
    cairo_surface_flush(argb.get());
    if (cairo_surface_status(argb.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    return argb;
}

std::uint8_t toByte(double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

// Each pixel's straight colour through the transform, premultiplied again.
SurfacePtr transformed(cairo_surface_t* src, const stage::ColorTransform& t) {
    const int w = cairo_image_surface_get_width(src), h = cairo_image_surface_get_height(src);
    SurfacePtr out(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    if (cairo_surface_status(out.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    cairo_surface_flush(src);
    cairo_surface_flush(out.get());
    const unsigned char* in = cairo_image_surface_get_data(src);
    unsigned char* to = cairo_image_surface_get_data(out.get());
    const int inStride = cairo_image_surface_get_stride(src), outStride = cairo_image_surface_get_stride(out.get());
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(in + static_cast<std::ptrdiff_t>(y) * inStride);
        auto* dst = reinterpret_cast<std::uint32_t*>(to + static_cast<std::ptrdiff_t>(y) * outStride);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = row[x];
            const double a = (p >> 24) / 255.0;
            stage::Rgba c{0, 0, 0, a};
            if (a > 0) {
                c.r = ((p >> 16) & 0xff) / 255.0 / a;
                c.g = ((p >> 8) & 0xff) / 255.0 / a;
                c.b = (p & 0xff) / 255.0 / a;
            }
            c = t.apply(c);
            dst[x] = std::uint32_t{toByte(c.a)} << 24 | std::uint32_t{toByte(c.r * c.a)} << 16 |
                     std::uint32_t{toByte(c.g * c.a)} << 8 | std::uint32_t{toByte(c.b * c.a)};
        }
    }
    cairo_surface_mark_dirty(out.get());
    return out;
}

}  // namespace

cairo_surface_t* ImageCache::original(const std::string& file) {
    auto it = images_.find(file);
    if (it == images_.end()) it = images_.emplace(file, Kept{readPng(file)}).first;
    it->second.used = true;
    return it->second.surface.get();
}

cairo_surface_t* ImageCache::get(const std::string& file, const stage::ColorTransform& color) {
    cairo_surface_t* src = original(file);
    if (!src || color.identity()) return src;
    auto key = std::make_pair(file, TransformKey{color.rMul, color.gMul, color.bMul, color.aMul, color.rOff, color.gOff,
                                                 color.bOff, color.aOff});
    auto it = variants_.find(key);
    if (it == variants_.end()) {
        if (variants_.size() >= kMaxVariants) variants_.clear();
        it = variants_.emplace(std::move(key), Kept{transformed(src, color)}).first;
    }
    it->second.used = true;
    return it->second.surface.get();
}

void ImageCache::dropUnused() {
    auto sweep = [](auto& kept) {
        std::erase_if(kept, [](const auto& entry) { return !entry.second.used; });
        for (auto& entry : kept) entry.second.used = false;
    };
    sweep(images_);
    sweep(variants_);
}

}  // namespace backend
