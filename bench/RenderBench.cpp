// Full redraws of the heavy scene at common screen sizes up to 3840×2160, frames while a panel is
// dragged, and the skipped redraw when nothing changed.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include "HeavyScene.h"
#include "backend/Renderer.h"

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
    double x = 0;
    for (auto _ : state) {
        dragged->setX(x += 1);
        renderer.render(*stage, surface);
    }
    cairo_surface_destroy(surface);
}
BENCHMARK(renderWhileDragging)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);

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
