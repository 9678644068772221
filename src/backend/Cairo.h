// Owning handles for the cairo and pango objects the renderer keeps, so each is freed with the
// library's own call exactly once.
#pragma once

#include <cairo.h>
#include <pango/pangocairo.h>

#include <memory>

namespace backend {

template <class T, void (*Free)(T*)>
struct FreeWith {
    void operator()(T* p) const { Free(p); }
};

// Pango's objects are reference counted GObjects.
struct GObjectUnref {
    void operator()(gpointer p) const { g_object_unref(p); }
};

using CairoPtr = std::unique_ptr<cairo_t, FreeWith<cairo_t, cairo_destroy>>;
using SurfacePtr = std::unique_ptr<cairo_surface_t, FreeWith<cairo_surface_t, cairo_surface_destroy>>;
using FontFacePtr = std::unique_ptr<cairo_font_face_t, FreeWith<cairo_font_face_t, cairo_font_face_destroy>>;
using ScaledFontPtr = std::unique_ptr<cairo_scaled_font_t, FreeWith<cairo_scaled_font_t, cairo_scaled_font_destroy>>;
using FontOptionsPtr =
    std::unique_ptr<cairo_font_options_t, FreeWith<cairo_font_options_t, cairo_font_options_destroy>>;
using FontDescriptionPtr =
    std::unique_ptr<PangoFontDescription, FreeWith<PangoFontDescription, pango_font_description_free>>;
using LayoutPtr = std::unique_ptr<PangoLayout, GObjectUnref>;
using PangoContextPtr = std::unique_ptr<PangoContext, GObjectUnref>;
using FontMapPtr = std::unique_ptr<PangoFontMap, GObjectUnref>;
using LayoutIterPtr = std::unique_ptr<PangoLayoutIter, FreeWith<PangoLayoutIter, pango_layout_iter_free>>;

}  // namespace backend
