// PNG images for the renderer, read once per file and kept while a module that shows them is
// loaded, with colour-transformed copies kept per transform so a dimmed or tinted picture costs its
// pixel work only once. Pictures beyond a pixel limit, and those beyond what all pictures shown
// may take together, are refused unread.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "backend/Cairo.h"
#include "stage/Color.h"

namespace stage {
class Module;
}

namespace backend {

class ImageCache {
public:
    // The largest picture read: 8 Mi pixels (4096 × 2048, or 3840 × 2160), 8192 on a side; 32 MiB
    // once decoded. A larger one is named on standard error and not drawn.
    static constexpr std::uint64_t kMaxPixels = 8u * 1024 * 1024;
    static constexpr std::uint64_t kMaxSide = 8192;
    // What the pictures kept may take together, decoded: eight of the largest. A picture that would
    // take more is named on standard error and not drawn, until pictures shown now are let go.
    static constexpr std::size_t kMaxBytes = 256u * 1024 * 1024;
    // Transformed copies kept at most, in number and in bytes; a tween of brightness makes a new one
    // each frame, so the copies are dropped all together when there are more.
    static constexpr std::size_t kMaxVariants = 64;
    static constexpr std::size_t kMaxVariantBytes = 64u * 1024 * 1024;

    // The picture in the PNG file `relative` of the application folder, its pixels passed through
    // `color`, shown by a clip of `owner` (null: of the stage itself, kept for good). Null when the
    // file is missing, refused, too large or not a readable PNG (that answer is kept too, so a
    // broken file is read once while it is shown). The pointer stays valid until the next call.
    cairo_surface_t* get(const std::filesystem::path& appDir, const std::string& relative,
                         const stage::ColorTransform& color, const std::shared_ptr<stage::Module>& owner);
    // Lets go of the pictures whose modules are all unloaded, and of their copies.
    void dropUnloaded();

    std::size_t images() const { return images_.size(); }
    std::size_t variants() const { return variants_.size(); }
    // Bytes of pixels held, pictures and copies: at most kMaxBytes and kMaxVariantBytes.
    std::size_t bytes() const;

private:
    struct Image {
        SurfacePtr surface;  // null: the file could not be shown
        std::vector<std::weak_ptr<stage::Module>> owners;
        bool stageOwned = false;
    };
    cairo_surface_t* original(const std::filesystem::path& appDir, const std::string& relative,
                              const std::shared_ptr<stage::Module>& owner);

    using TransformKey = std::array<double, 8>;
    std::unordered_map<std::string, Image> images_;
    std::map<std::pair<std::string, TransformKey>, SurfacePtr> variants_;
    std::size_t pictureBytes_ = 0;
    std::size_t variantBytes_ = 0;
};

}  // namespace backend
