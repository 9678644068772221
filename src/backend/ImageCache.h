// PNG images for the renderer, read once per file and kept while they are drawn, with
// colour-transformed copies kept per transform so a dimmed or tinted picture costs its pixel work
// only once.
#pragma once

#include <array>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

#include "backend/Cairo.h"
#include "stage/Color.h"

namespace backend {

class ImageCache {
public:
    // Transformed copies kept at most; a tween of brightness makes a new one each frame, so the
    // copies are dropped all together when there are more.
    static constexpr std::size_t kMaxVariants = 64;

    // The picture in the PNG file `file`, its pixels passed through `color`; null when the file
    // is missing or is not a readable PNG (that answer is kept too, so a broken file is read once).
    // The pointer is the cache's and stays valid until the next call.
    cairo_surface_t* get(const std::string& file, const stage::ColorTransform& color);

    // Lets go of every picture not asked for since the last call: those of clips gone or hidden.
    void dropUnused();

    std::size_t images() const { return images_.size(); }
    std::size_t variants() const { return variants_.size(); }

private:
    struct Kept {
        SurfacePtr surface;
        bool used = true;
    };
    cairo_surface_t* original(const std::string& file);

    using TransformKey = std::array<double, 8>;
    std::unordered_map<std::string, Kept> images_;
    std::map<std::pair<std::string, TransformKey>, Kept> variants_;
};

}  // namespace backend
