// Any bytes as a PNG picture of a module, through the renderer's image cache: read by cairo,
// turned into one layout, and passed through a colour transform (a dimmed button, a tinted
// picture). Nothing may crash or trip a sanitizer; a picture the cache accepts has pixels.
// Built and run by scripts/fuzz.sh.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "backend/ImageCache.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string file =
        (std::filesystem::temp_directory_path() / ("course-image-fuzz-" + std::to_string(getpid()) + ".png")).string();
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    backend::ImageCache cache;
    cairo_surface_t* plain = cache.get(file, {});
    if (!plain) return 0;
    if (cairo_image_surface_get_width(plain) <= 0 || cairo_image_surface_get_height(plain) <= 0) __builtin_trap();
    for (const auto& transform :
         {stage::ColorTransform::brightness(-0.3), stage::ColorTransform::tint(0x3366cc, 0.5)}) {
        cairo_surface_t* changed = cache.get(file, transform);
        if (!changed || cairo_image_surface_get_width(changed) != cairo_image_surface_get_width(plain))
            __builtin_trap();
    }
    return 0;
}
