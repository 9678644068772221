// How soon a press is heard: from a press on a button whose script plays an MP3 to its first sample
// handed to SDL's audio device, and from opening an MP3 to its first decoded frames. Runs on SDL's
// dummy audio driver unless SDL_AUDIODRIVER names another.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "backend/Mp3Decoder.h"
#include "backend/Mp3File.h"
#include "backend/SdlAudioDevice.h"
#include "stage/AppFile.h"
#include "stage/Script.h"
#include "stage/Sound.h"
#include "stage/Stage.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kModule = "latency";
constexpr const char* kSound = "sounds/tone.mp3";
constexpr stage::Point kButtonCentre{200, 150};
// A voice that has not started after this long counts as lost, not as slow.
constexpr auto kGiveUp = std::chrono::seconds(1);

// The page: its button plays the recording on press, as the course's pages do.
class LatencyPage : public stage::Script {
public:
    void onFrame(int frame) override {
        if (frame != 1) return;
        if (stage::Clip* button = clip().child("btn"))
            listen(*button, stage::EventType::Press, "onPress", [this](stage::Event&) {
                stage().stopAllSounds();
                stage().loadSound(clip(), kSound)->play();
            });
    }
};

constexpr const char* kModuleJson = R"({"format":1,"root":"Root","symbols":{
  "Root":{"class":"LatencyPage","frames":1,"children":[{"symbol":"Btn","name":"btn","x":100,"y":100}]},
  "Btn":{"frames":1,"children":[{"shape":[{"rect":[0,0,200,100],"fill":"#ffcc00"}]}]}}})";

// Forwards to the real device and remembers the voice the last play() started, so that the
// benchmark can ask the mixer when that voice was first mixed.
class RememberingDevice final : public stage::AudioDevice {
public:
    explicit RememberingDevice(stage::AudioDevice& inner) : inner_(inner) {}

    stage::VoiceId lastVoice() const { return last_; }

    bool hasOutput() const override { return inner_.hasOutput(); }
    std::shared_ptr<stage::AudioSource> open(stage::AppFile file) override { return inner_.open(std::move(file)); }
    stage::VoiceId play(const std::shared_ptr<stage::AudioSource>& source, double startMs) override {
        return last_ = inner_.play(source, startMs);
    }
    double positionMs(stage::VoiceId voice) const override { return inner_.positionMs(voice); }
    bool finished(stage::VoiceId voice) const override { return inner_.finished(voice); }
    void stop(stage::VoiceId voice) override { inner_.stop(voice); }

private:
    stage::AudioDevice& inner_;
    stage::VoiceId last_ = 0;
};

// The application folder of the benchmark: the module file and the recording next to it.
class AppDir {
public:
    AppDir() : path_(std::filesystem::temp_directory_path() / ("course-latency-bench-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path_ / "sounds");
        std::ofstream(path_ / (std::string(kModule) + ".json")) << kModuleJson;
        std::filesystem::copy_file(std::filesystem::path(COURSE_TEST_DATA_DIR) / "tone.mp3", path_ / kSound,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    ~AppDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    AppDir(const AppDir&) = delete;
    AppDir& operator=(const AppDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

double millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// One device buffer (the device asks for 512 frames) in milliseconds at the mixer's rate.
double bufferMs(const backend::Mixer& mixer) { return 512.0 * 1000.0 / mixer.rate(); }

// Waits for the mixer to have mixed the voice's first sample; the time it did, or none.
std::optional<Clock::time_point> firstSampleMixed(const backend::Mixer& mixer, stage::VoiceId voice,
                                                  Clock::time_point since) {
    // Spinning, not sleeping: a sleep would add its own wake-up delay to the figure.
    while (!mixer.startDelayFrames(voice)) {
        if (Clock::now() - since > kGiveUp) return std::nullopt;
        std::this_thread::yield();
    }
    return Clock::now();
}

// Arg 1: each press comes while the output rests, as one does after a quiet spell in the program.
void pressToFirstSample(benchmark::State& state) {
    AppDir app;
    backend::SdlAudioDevice device;
    if (!device.hasOutput()) {
        state.SkipWithError("no audio output opened");
        return;
    }
    RememberingDevice remembering(device);
    stage::NullSystem system;
    auto stage = stage::Stage::create(app.path(), remembering, system);
    stage->classes().add<LatencyPage>(kModule, "LatencyPage");
    if (!stage->openMain(kModule)) {
        state.SkipWithError("the benchmark's module did not open");
        return;
    }
    // Presses land at every point of the device's cycle, as a learner's do.
    std::mt19937 rng(20261227);
    std::uniform_real_distribution<double> phaseMs(0, bufferMs(device.mixer()));
    double sumMs = 0, maxMs = 0, firstMs = 0;
    std::uint64_t maxDelayFrames = 0, late = 0, presses = 0;
    for (auto _ : state) {
        if (state.range(0) == 1) {
            stage->stopAllSounds();
            device.rest();
        }
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(phaseMs(rng)));
        const stage::VoiceId before = remembering.lastVoice();
        const auto pressed = Clock::now();
        stage->pointerDown(kButtonCentre);
        const stage::VoiceId voice = remembering.lastVoice();
        if (voice == before) {
            state.SkipWithError("the press started no voice");
            break;
        }
        const auto mixed = firstSampleMixed(device.mixer(), voice, pressed);
        if (!mixed) {
            state.SkipWithError("the voice did not start within a second");
            break;
        }
        const double ms = millis(*mixed - pressed);
        state.SetIterationTime(ms / 1000.0);
        if (presses == 0) firstMs = ms;
        ++presses;
        sumMs += ms;
        maxMs = std::max(maxMs, ms);
        const std::uint64_t delay = *device.mixer().startDelayFrames(voice);
        maxDelayFrames = std::max(maxDelayFrames, delay);
        if (delay > 0) ++late;  // missed the first buffer after the press
        stage->pointerUp(kButtonCentre);
        stage->tick();
    }
    stage->stopAllSounds();
    if (presses == 0) return;
    state.counters["mean_ms"] = sumMs / static_cast<double>(presses);
    state.counters["max_ms"] = maxMs;
    state.counters["first_ms"] = firstMs;  // the first press, with nothing warmed up
    state.counters["buffer_ms"] = bufferMs(device.mixer());
    // Output frames mixed between play() and the first sample: 0 when the voice made the next buffer.
    state.counters["max_delay_frames"] = static_cast<double>(maxDelayFrames);
    state.counters["late_presses"] = static_cast<double>(late);
    state.SetLabel(std::string("driver ") + (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?"));
}
BENCHMARK(pressToFirstSample)->Arg(0)->Arg(1)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

// From opening the file to its first decoded frames being available to the mixer.
void decodeStart(benchmark::State& state) {
    AppDir app;
    backend::SdlAudioDevice device;
    double sumMs = 0, maxMs = 0, firstMs = 0;
    std::uint64_t opened = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        auto file = stage::openAppFile(app.path(), kSound);
        auto mp3 =
            file.file ? std::dynamic_pointer_cast<backend::Mp3File>(device.open(std::move(*file.file))) : nullptr;
        if (!mp3) {
            state.SkipWithError("the recording did not open");
            break;
        }
        // What a voice does at play(): a decoder of its own from the start.
        auto source =
            std::make_unique<backend::Mp3Decoder>(mp3->file(), 0, device.mixer().rate(), device.mixer().channels());
        while (source->available() == 0 && !source->complete()) {
            if (Clock::now() - start > kGiveUp) break;
        }
        const auto ready = Clock::now();
        if (source->available() == 0) {
            state.SkipWithError("the file decoded to nothing");
            break;
        }
        const double ms = millis(ready - start);
        state.SetIterationTime(ms / 1000.0);
        if (opened == 0) firstMs = ms;
        ++opened;
        sumMs += ms;
        maxMs = std::max(maxMs, ms);
        source.reset();  // joins the decoder; the figure is the time set above
    }
    if (opened == 0) return;
    state.counters["mean_ms"] = sumMs / static_cast<double>(opened);
    state.counters["max_ms"] = maxMs;
    state.counters["first_ms"] = firstMs;  // the first file the decoder library opens
}
BENCHMARK(decodeStart)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Before anything opens SDL: the dummy driver consumes buffers at the device's pace without
    // sound hardware. A driver named in the environment is kept.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
