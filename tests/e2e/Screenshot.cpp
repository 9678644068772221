/*
 * Measures and compares regions of pictures whose pixels are packed as red, green and blue bytes,
 * and writes such pictures as PNG. The measuring functions first cut their region to the picture,
 * so a region partly or wholly outside is counted only where pixels exist.
 */
#include "e2e/Screenshot.h"

#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <map>

namespace e2e {

namespace {
// Shift 16 gives red, 8 green and 0 blue: 0x804020 yields 128, 64 and 32.
int channel(std::uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xff); }
// The tolerance holds for each channel by itself, not for their sum. With 8, 0x101010 is near
// 0x181818 but not 0x101019.
bool near(std::uint32_t a, std::uint32_t b, int tolerance) {
    for (int shift : {0, 8, 16})
        if (std::abs(channel(a, shift) - channel(b, shift)) > tolerance) return false;
    return true;
}
}  // namespace

// Clamps both edges rather than the size: x -10 and width 30 become x 0 and width 20. A rectangle
// wholly outside ends up with no width or height.
PixelRect PixelRect::within(int w, int h) const {
    const int left = std::clamp(x, 0, w), top = std::clamp(y, 0, h);
    const int right = std::clamp(x + width, 0, w), bottom = std::clamp(y + height, 0, h);
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

bool Screenshot::savePng(const std::filesystem::path& file) const {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y)
        std::copy_n(&pixels[static_cast<std::size_t>(y) * width], width,
                    reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride));
    // Cairo has to be told that the pixels were written directly, after the flush above, before it
    // uses the surface again.
    cairo_surface_mark_dirty(surface);
    const bool ok = cairo_surface_write_to_png(surface, file.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

RegionDifference compareRegion(const Screenshot& a, const Screenshot& b, PixelRect region, int tolerance) {
    RegionDifference d;
    // Pictures of different sizes are compared only where both have pixels; total stays 0 if
    // nothing is left.
    const PixelRect r = region.within(std::min(a.width, b.width), std::min(a.height, b.height));
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x) {
            ++d.total;
            if (!near(a.at(x, y), b.at(x, y), tolerance)) ++d.differing;
        }
    return d;
}

double meanBrightness(const Screenshot& s, PixelRect region) {
    const PixelRect r = region.within(s.width, s.height);
    double sum = 0;
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x) {
            const std::uint32_t p = s.at(x, y);
            sum += (channel(p, 16) + channel(p, 8) + channel(p, 0)) / 3.0;
        }
    // An empty region gives 0 instead of a division by zero.
    return r.empty() ? 0 : sum / (static_cast<double>(r.width) * r.height);
}

int pixelsUnlikeBackground(const Screenshot& s, PixelRect region, int tolerance) {
    const PixelRect r = region.within(s.width, s.height);
    std::map<std::uint32_t, int> counts;
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x) ++counts[s.at(x, y)];
    if (counts.empty()) return 0;
    // The commonest exact colour is taken as the background; in a tie the lowest value wins, as
    // the map is sorted. With 70 white and 30 black pixels the result is 30 at a small tolerance.
    const std::uint32_t background =
        std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    int unlike = 0;
    for (const auto& [colour, n] : counts)
        if (!near(colour, background, tolerance)) unlike += n;
    return unlike;
}

}  // namespace e2e
