// Reading and building a module: generated ones larger than the course's largest, and the largest
// of the course itself with its page classes bound, as a host loads it: parse, validate and build
// every clip of its root, its first page's code run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "HeavyScene.h"
#include "app/CoursePages.h"
#include "stage/Loader.h"

namespace {

// Writes the generated module once, outside the timed loop, then loads it through a new loader on
// each iteration. The time covers the load, the ticks until content appears and the unloading. An
// argument of 120 gives 240 children in the root, 1000 gives 2000.
void loadAndBuildModule(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "course-load-bench";
    std::filesystem::create_directories(dir);
    const std::string json = bench::heavyModuleJson(static_cast<int>(state.range(0)));
    std::ofstream(dir / "big.json") << json;
    stage::SilentAudioDevice audio;
    stage::NullSystem system;
    auto stage = stage::Stage::create(dir, audio, system);
    // Sized to the whole text, so the module fits one chunk whatever the panel count.
    stage->setLoadChunk(json.size());
    for (auto _ : state) {
        auto loader = stage->makeLoader(*stage);
        loader->load("big");
        while (!loader->content()) stage->tick();
        loader->unloadAndStop();
    }
    state.counters["bytes"] = static_cast<double>(json.size());
    std::filesystem::remove_all(dir);
}
BENCHMARK(loadAndBuildModule)->Arg(120)->Arg(1000)->Unit(benchmark::kMillisecond);

void loadLargestCourseModule(benchmark::State& state) {
    const std::filesystem::path app = COURSE_APP_DIR;
    std::filesystem::path largest;
    std::uintmax_t bytes = 0;
    // With an error code, a missing contents folder ends the search instead of throwing; `largest`
    // then stays empty and the benchmark is skipped below.
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(app / "contents", ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->path().extension() == ".json" && it->file_size() > bytes) largest = it->path(), bytes = it->file_size();
    if (largest.empty()) {
        state.SkipWithError("no course modules; build the content target");
        return;
    }
    // The loader takes a path relative to the application folder, without extension and with
    // forward slashes: contents/a/b.json becomes contents/a/b.
    const std::string module = largest.lexically_relative(app).replace_extension().generic_string();
    stage::SilentAudioDevice audio;
    stage::NullSystem system;
    auto stage = stage::Stage::create(app, audio, system);
    app::registerCoursePages(stage->classes());
    stage->setLoadChunk(static_cast<std::size_t>(bytes));
    for (auto _ : state) {
        auto loader = stage->makeLoader(*stage);
        // Unlike the generated module, this one loads with its loader on the stage. Each iteration
        // takes the loader off again, so loaders do not pile up and slow the later ticks.
        stage->addChild(loader);
        loader->load(module);
        while (!loader->content()) stage->tick();
        loader->unloadAndStop();
        stage->removeChild(*loader);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetLabel(module);
}
BENCHMARK(loadLargestCourseModule)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
