// Full redraws of the heavy scene at common screen sizes up to 3840×2160, frames while one of its
// panels is dragged (drawn from the damage and drawn whole), and the skipped redraw when nothing
// changed; and frames of the course's own pages that move while nothing else does.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <functional>
#include <string>

#include "HeavyScene.h"
#include "backend/Renderer.h"
#include "course/ModuleTree.h"
#include "listening/Listening.h"

namespace {

void renderHeavyScene(benchmark::State& state) {
    stage::SilentAudioDevice audio;
    stage::NullSystem system;
    auto stage = stage::Stage::create(".", audio, system);
    bench::buildHeavyScene(*stage);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(state.range(0)),
                                                          static_cast<int>(state.range(1)));
    backend::Renderer renderer;
    renderer.render(*stage, surface, true);  // the first frame fills the glyph cache
    for (auto _ : state) {
        renderer.render(*stage, surface, true);
        cairo_surface_flush(surface);
    }
    cairo_surface_destroy(surface);
}
BENCHMARK(renderHeavyScene)->Args({1920, 1080})->Args({1024, 768})->Args({3840, 2160})->Unit(benchmark::kMillisecond);

// Arg 0: drawn from the damage; 1: drawn whole.
void renderWhileDragging(benchmark::State& state) {
    stage::SilentAudioDevice audio;
    stage::NullSystem system;
    auto stage = stage::Stage::create(".", audio, system);
    bench::buildHeavyScene(*stage);
    stage::Clip* dragged = stage->childAt(0)->childAt(5);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(state.range(0)),
                                                          static_cast<int>(state.range(1)));
    backend::Renderer renderer;
    renderer.render(*stage, surface, true);
    renderer.setFullRedraw(state.range(2) == 1);
    double x = 0;
    for (auto _ : state) {
        dragged->setX(x += 1);
        renderer.render(*stage, surface);
    }
    cairo_surface_destroy(surface);
}
// Args: the screen's width and height, and 1 to draw whole.
BENCHMARK(renderWhileDragging)
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 1})
    ->Args({3840, 2160, 0})
    ->Args({3840, 2160, 1})
    ->ArgNames({"w", "h", "whole"})
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// A page of the course opened as the program's first module, and what changes on it each frame.
struct MovingPage {
    std::string module;
    std::function<void(stage::Stage&, stage::Clip& root, int frame)> frame;
};

const MovingPage kPages[] = {
    // The reading button plays its animation.
    {course::unitSectionPath(3, "poster"), [](stage::Stage& st, stage::Clip&, int) { st.tick(); }},
    // The seek handle goes along its track, as the narration moves it.
    {course::storyPath(1),
     [](stage::Stage& st, stage::Clip& root, int frame) {
         if (stage::Clip* handle = root.find("container_mc_1/_trackBar")) handle->setX((frame * 2) % 330);
         st.tick();
     }},
};

// Args: the page (0 poster, 1 story), the screen's width and height, and 1 to draw whole.
void renderMovingPage(benchmark::State& state) {
    const MovingPage& page = kPages[state.range(0)];
    stage::SilentAudioDevice audio;
    stage::NullSystem system;
    auto stage = stage::Stage::create(COURSE_APP_DIR, audio, system);
    listening::registerListening(stage->classes());
    stage::Clip* root = stage->openMain(page.module).get();
    if (!root) {
        state.SkipWithError("the course's modules are missing; build the content target");
        return;
    }
    const int width = static_cast<int>(state.range(1)), height = static_cast<int>(state.range(2));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    backend::Renderer renderer;
    stage->advance(1);
    renderer.render(*stage, surface, true);
    renderer.setFullRedraw(state.range(3) == 1);
    int frame = 0, drawn = 0;
    for (auto _ : state) {
        page.frame(*stage, *root, ++frame);
        if (renderer.render(*stage, surface)) ++drawn;
    }
    state.counters["drawn_pct"] = 100.0 * drawn / frame;
    cairo_surface_destroy(surface);
}
BENCHMARK(renderMovingPage)
    ->ArgsProduct({{0, 1}, {1920}, {1080}, {0, 1}})
    ->ArgsProduct({{0, 1}, {3840}, {2160}, {0, 1}})
    ->ArgNames({"page", "w", "h", "whole"})
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

void renderNothingChanged(benchmark::State& state) {
    stage::SilentAudioDevice audio;
    stage::NullSystem system;
    auto stage = stage::Stage::create(".", audio, system);
    bench::buildHeavyScene(*stage);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1920, 1080);
    backend::Renderer renderer;
    renderer.render(*stage, surface, true);
    for (auto _ : state) benchmark::DoNotOptimize(renderer.render(*stage, surface));
    cairo_surface_destroy(surface);
}
BENCHMARK(renderNothingChanged)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
