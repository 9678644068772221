/*
 * Turns a picture's path into a decoded cairo surface and hands out a borrowed pointer to it. A
 * request first finds or loads the untouched picture, whose header is checked against the limits
 * before cairo decodes it, and records which module shows it. A colour transform other than the
 * identity then picks or makes a recoloured copy. Two byte totals follow what the two maps hold,
 * so whatever adds or erases an entry must adjust its total too.
 */
#include "backend/ImageCache.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "stage/AppFile.h"
#include "stage/Module.h"
#include "stage/Report.h"

namespace backend {

namespace {

// A null surface counts as 0 bytes, so a kept failure costs nothing and can be added and
// subtracted like a picture.
std::size_t bytesOf(cairo_surface_t* s) {
    return s ? static_cast<std::size_t>(cairo_image_surface_get_stride(s)) *
                   static_cast<std::size_t>(cairo_image_surface_get_height(s))
             : 0;
}

// Each byte is widened before its shift, so a high first byte cannot land in a signed int's sign
// bit. The bytes 00 00 10 00 give 4096.
std::uint32_t bigEndian32(const unsigned char* b) {
    return std::uint32_t{b[0]} << 24 | std::uint32_t{b[1]} << 16 | std::uint32_t{b[2]} << 8 | b[3];
}

// A PNG file read through the application folder's opening path.
struct PngReader {
    const stage::AppFile& file;
    std::uint64_t offset = 0;

    // Called by cairo for each piece of the stream. A short read counts as an error, and the
    // offset moves on only after a full one.
    static cairo_status_t read(void* self, unsigned char* data, unsigned int length) {
        auto& r = *static_cast<PngReader*>(self);
        const auto got = r.file.readAt(data, length, r.offset);
        if (!got || *got != length) return CAIRO_STATUS_READ_ERROR;
        r.offset += length;
        return CAIRO_STATUS_SUCCESS;
    }
};

// Why the PNG's header refuses it, given the bytes the pictures kept take already; empty when its
// size is within the limits.
std::string refusal(const stage::AppFile& file, std::size_t held) {
    // The signature, then the IHDR chunk: length, "IHDR", width, height.
    unsigned char head[24];
    const auto got = file.readAt(head, sizeof head, 0);
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!got || *got != sizeof head || std::memcmp(head, kSignature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0)
        return "is not a PNG picture";
    // Held in 64 bits, so neither the product nor the byte sum below wraps. 8192 x 1024 is exactly
    // 8388608 pixels and passes; 8192 x 1025 does not. With 224 MiB held, a 4096 x 2048 picture
    // adds 32 MiB and just fits.
    const std::uint64_t w = bigEndian32(head + 16), h = bigEndian32(head + 20);
    if (w > ImageCache::kMaxSide || h > ImageCache::kMaxSide || w * h > ImageCache::kMaxPixels)
        return "is " + std::to_string(w) + " x " + std::to_string(h) + " pixels, more than a picture may have (" +
               std::to_string(ImageCache::kMaxPixels) + " pixels, " + std::to_string(ImageCache::kMaxSide) +
               " on a side)";
    // Decoded, a picture takes four bytes a pixel.
    if (held + w * h * 4 > ImageCache::kMaxBytes)
        return "is not shown: with it the pictures shown would take more than the " +
               std::to_string(ImageCache::kMaxBytes >> 20) + " MiB they may take together";
    return {};
}

// Reads a PNG as a premultiplied ARGB32 surface whatever format cairo chose for it, so the pixel
// code below handles one layout only. Files the course does not open, pictures too large, those
// beyond what the pictures kept (`held` bytes) leave, and files that are no PNG are named on
// standard error; a missing file is not.
SurfacePtr readPng(const std::filesystem::path& appDir, const std::string& relative, std::size_t held) {
    stage::AppFileResult opened = stage::openAppFile(appDir, relative);
    if (!opened.file) {
        if (opened.problem != stage::FileProblem::Missing)
            stage::reportProblem(stage::shownName(relative, stage::kShownPathChars) + " " + opened.reason);
        return nullptr;
    }
    if (const std::string why = refusal(*opened.file, held); !why.empty()) {
        stage::reportProblem(stage::shownName(relative, stage::kShownPathChars) + " " + why);
        return nullptr;
    }
    // Starts at offset 0 again: the header check read at a position of its own, and cairo needs
    // the whole stream, signature included.
    PngReader reader{*opened.file};
    SurfacePtr loaded(cairo_image_surface_create_from_png_stream(&PngReader::read, &reader));
    if (cairo_surface_status(loaded.get()) != CAIRO_STATUS_SUCCESS) {
        stage::reportProblem(stage::shownName(relative, stage::kShownPathChars) + " is not a readable PNG picture");
        return nullptr;
    }
    const int w = cairo_image_surface_get_width(loaded.get()), h = cairo_image_surface_get_height(loaded.get());
    if (w <= 0 || h <= 0) return nullptr;
    if (cairo_image_surface_get_format(loaded.get()) == CAIRO_FORMAT_ARGB32) return loaded;
    SurfacePtr argb(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    CairoPtr cr(cairo_create(argb.get()));
    cairo_set_source_surface(cr.get(), loaded.get(), 0, 0);
    // SOURCE copies colour and alpha as they are instead of blending them with what the new
    // surface holds.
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
    // cairo wants pending drawing flushed before the pixels are touched directly, and the surface
    // marked dirty after they are written.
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
            // The pixel 0x80400000 has alpha 128 / 255 = 0.502 and stored red 64, so its straight
            // red is 0.5. If the transform halves only the alpha, to 0.251, the pixel written has
            // alpha 64 and red 32.
            const double a = (p >> 24) / 255.0;
            stage::Rgba c{0, 0, 0, a};
            // A fully transparent pixel has no colour to recover and would divide by zero; it
            // enters the transform as black.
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

// Returns the picture before any colour transform. A failed load is stored as a null surface, and
// the owner is recorded on hits as well as on loads, so a picture shared by several modules stays
// until the last of them is unloaded.
cairo_surface_t* ImageCache::original(const std::filesystem::path& appDir, const std::string& relative,
                                      const std::shared_ptr<stage::Module>& owner) {
    const std::string key = (appDir / relative).string();
    auto it = images_.find(key);
    if (it == images_.end()) {
        SurfacePtr surface = readPng(appDir, relative, pictureBytes_);
        pictureBytes_ += bytesOf(surface.get());
        it = images_.emplace(key, Image{std::move(surface), {}, false}).first;
    }
    Image& image = it->second;
    // Once set, the stage's mark is not cleared here, so such a picture outlives every module. A
    // module is listed once however often it asks.
    if (!owner) {
        image.stageOwned = true;
    } else if (std::none_of(image.owners.begin(), image.owners.end(),
                            [&](const auto& w) { return w.lock() == owner; })) {
        image.owners.push_back(owner);
    }
    return image.surface.get();
}

cairo_surface_t* ImageCache::get(const std::filesystem::path& appDir, const std::string& relative,
                                 const stage::ColorTransform& color, const std::shared_ptr<stage::Module>& owner) {
    cairo_surface_t* src = original(appDir, relative, owner);
    // An untransformed picture needs no copy, and a failed one has nothing to transform.
    if (!src || color.identity()) return src;
    auto key = std::make_pair(
        (appDir / relative).string(),
        TransformKey{color.rMul, color.gMul, color.bMul, color.aMul, color.rOff, color.gOff, color.bOff, color.aOff});
    auto it = variants_.find(key);
    if (it == variants_.end()) {
        // Checked before the new copy is made, with the source's size standing for the copy's, as
        // both are ARGB32 of the same dimensions. With 40 MiB of copies kept, a 32 MiB picture
        // empties the map first. `src` belongs to the other map and survives that, but pointers to
        // earlier copies do not, unless their holder took a reference.
        if (variants_.size() >= kMaxVariants || variantBytes_ + bytesOf(src) > kMaxVariantBytes) {
            variants_.clear();
            variantBytes_ = 0;
        }
        it = variants_.emplace(std::move(key), transformed(src, color)).first;
        variantBytes_ += bytesOf(it->second.get());
    }
    return it->second.get();
}

// Destroys surfaces, so a pointer from an earlier `get` must not be used afterwards without a
// reference of its own. Failed entries go as well, so their files are tried again at the next
// request.
void ImageCache::dropUnloaded() {
    for (auto it = images_.begin(); it != images_.end();) {
        Image& image = it->second;
        std::erase_if(image.owners, stage::goneOrUnloaded);
        if (image.stageOwned || !image.owners.empty()) {
            ++it;
            continue;
        }
        // Copies go before their picture, because the comparison needs the path that `it` still
        // points to. The predicate runs once per copy, so each one's bytes are subtracted once.
        std::erase_if(variants_, [&](const auto& v) {
            if (v.first.first != it->first) return false;
            variantBytes_ -= bytesOf(v.second.get());
            return true;
        });
        pictureBytes_ -= bytesOf(image.surface.get());
        it = images_.erase(it);
    }
}

std::size_t ImageCache::bytes() const { return pictureBytes_ + variantBytes_; }

}  // namespace backend
