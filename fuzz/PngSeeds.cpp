// Writes the image fuzzer's first inputs: the course ships no PNG of its own, so these are
// pictures like a publisher's, drawn by cairo in each layout it writes (colour with and without
// alpha, alpha alone, one bit) at a few sizes.
//   png_seeds FOLDER
#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: png_seeds FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    const cairo_format_t formats[] = {CAIRO_FORMAT_ARGB32, CAIRO_FORMAT_RGB24, CAIRO_FORMAT_A8, CAIRO_FORMAT_A1,
                                      CAIRO_FORMAT_RGB16_565};
    const int sizes[][2] = {{1, 1}, {16, 16}, {120, 48}};
    int written = 0;
    for (cairo_format_t format : formats)
        for (const auto& size : sizes) {
            cairo_surface_t* surface = cairo_image_surface_create(format, size[0], size[1]);
            cairo_t* cr = cairo_create(surface);
            // A rounded panel with a label, half see-through, as the course's art looks.
            cairo_set_source_rgba(cr, 0.95, 0.75, 0.2, 0.6);
            cairo_arc(cr, size[0] / 2.0, size[1] / 2.0, size[1] / 2.5, 0, 6.283);
            cairo_fill(cr);
            cairo_set_source_rgb(cr, 0.1, 0.2, 0.5);
            cairo_move_to(cr, 2, size[1] * 0.7);
            cairo_set_font_size(cr, size[1] * 0.5);
            cairo_show_text(cr, "abc");
            cairo_destroy(cr);
            const auto file = folder / ("seed-" + std::to_string(format) + "-" + std::to_string(size[0]) + ".png");
            if (cairo_surface_write_to_png(surface, file.c_str()) == CAIRO_STATUS_SUCCESS) ++written;
            cairo_surface_destroy(surface);
        }
    std::printf("png_seeds: %d pictures in %s\n", written, folder.c_str());
    return written > 0 ? 0 : 1;
}
