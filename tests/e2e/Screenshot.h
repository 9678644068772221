// A picture of the screen, or of the stage as the headless course draws it, as 0xRRGGBB pixels;
// regions of two pictures compared pixel by pixel, and a picture saved as PNG for a failure report.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

// A rectangle of whole pixels.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    // The part that lies inside a width × height picture.
    PixelRect within(int w, int h) const;
    PixelRect inset(int by) const { return {x + by, y + by, width - 2 * by, height - 2 * by}; }
    bool empty() const { return width <= 0 || height <= 0; }
};

struct Screenshot {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // rows top to bottom, 0xRRGGBB

    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    // Writes a PNG file; false when it cannot.
    bool savePng(const std::filesystem::path& file) const;
};

// How far apart two pictures are within a region: pixels whose colour differs by more than the
// tolerance in some channel.
struct RegionDifference {
    int differing = 0;
    int total = 0;
    double fraction() const { return total ? static_cast<double>(differing) / total : 0; }
};
RegionDifference compareRegion(const Screenshot& a, const Screenshot& b, PixelRect region, int tolerance = 24);

// Mean of (r + g + b) / 3 over the region, 0 to 255.
double meanBrightness(const Screenshot& s, PixelRect region);
// Pixels of the region that differ from its most common colour: zero for a plain area, many where
// text or artwork is drawn.
int pixelsUnlikeBackground(const Screenshot& s, PixelRect region, int tolerance = 48);

}  // namespace e2e
