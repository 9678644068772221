// Renders a page of the course to a PNG file, to look at what a learner sees:
//   render_page MODULE_PATH OUT.png [NEXT_CLICKS [WIDTH HEIGHT [CLICK_PATH ...]]]
// loads the module from the application folder as a host does, turns its navigator
// NEXT_CLICKS times, clicks each CLICK_PATH (relative to the loaded module's root) and draws the
// stage at WIDTH × HEIGHT (1024 × 768 unless given).
#include <cstdlib>
#include <iostream>
#include <string>

#include "app/CoursePages.h"
#include "backend/Renderer.h"
#include "support/Harness.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: render_page MODULE_PATH OUT.png [NEXT_CLICKS [WIDTH HEIGHT [CLICK_PATH ...]]]\n";
        return 2;
    }
    support::Harness h;
    app::registerCoursePages(h.stage().classes());
    h.load(argv[1]);
    const int clicks = argc > 3 ? std::atoi(argv[3]) : 0;
    for (int n = 0; n < clicks; ++n) {
        stage::Clip* next = h.tryFind("loader/container_mc/next_mc");
        if (!next) next = h.tryFind("loader/container_mc_1/next_mc");
        if (next) h.click(*next);
        h.tick();
    }
    for (int i = 6; i < argc; ++i) {
        h.click(std::string("loader/") + argv[i]);
        h.tick();
    }
    h.tick(30);
    const int width = argc > 5 ? std::atoi(argv[4]) : 1024, height = argc > 5 ? std::atoi(argv[5]) : 768;
    backend::Renderer renderer(1);
    backend::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    renderer.render(h.stage(), surface.get(), true);
    if (cairo_surface_write_to_png(surface.get(), argv[2]) != CAIRO_STATUS_SUCCESS) {
        std::cerr << "render_page: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
