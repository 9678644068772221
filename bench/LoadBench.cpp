// Reading and building a module larger than the course's largest: parse, validate and build every
// clip of its root.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "HeavyScene.h"
#include "stage/Loader.h"

namespace {

void loadAndBuildModule(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "course-load-bench";
    std::filesystem::create_directories(dir);
    const std::string json = bench::heavyModuleJson(static_cast<int>(state.range(0)));
    std::ofstream(dir / "big.json") << json;
    stage::SilentAudioDevice audio;
    stage::NullSystem system;
    auto stage = stage::Stage::create(dir, audio, system);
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

}  // namespace

BENCHMARK_MAIN();
