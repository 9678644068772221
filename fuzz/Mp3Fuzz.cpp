// Any bytes as an MP3 recording, through the path a recording takes: the frame check that opens
// it, the decoder (mpg123, the resampler to the output's rate and channels, the bounded ring) and
// the mixer that plays it from a start point, stops it or plays it out. Nothing may crash or trip a sanitizer, and what
// the mixer writes stays finite and within -1..1.
// Built and run by scripts/fuzz.sh.
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "backend/Mixer.h"
#include "backend/Mp3Decoder.h"
#include "backend/Mp3File.h"
#include "stage/AppFile.h"

namespace {

const std::filesystem::path& scratchFile() {
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("course-mp3-fuzz-" + std::to_string(getpid()) + ".mp3");
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out(scratchFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // The output's usual rate, and one the files rarely have, so that the resampler works both ways.
    const int rate = size % 2 ? 44100 : 32000;
    auto opened = stage::openAppFile(scratchFile().parent_path(), scratchFile().filename().string());
    if (!opened.file) return 0;
    backend::Mp3File file(std::move(*opened.file));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!file.complete() && !file.failed() && std::chrono::steady_clock::now() < until) std::this_thread::yield();
    if (file.complete() && file.lengthMs() < 0) __builtin_trap();
    // A file that is no MP3 stream plays silence: no decoder is made for it.
    if (file.failed()) return 0;
    // Where to start and when to stop, from the input itself.
    const double startMs = size > 0 ? data[0] % 8 * 100.0 : 0;
    const std::size_t stopAfter = size > 1 ? data[1] % 16 : 0;
    auto source = std::make_shared<backend::Mp3Decoder>(file.file(), backend::Mixer::frameAt(startMs, rate), rate, 2);
    backend::Mixer mixer(rate, 2);
    const stage::VoiceId voice = mixer.play(source, startMs);
    std::vector<float> out(512 * 2);
    for (std::size_t buffer = 0; !mixer.finished(voice) && std::chrono::steady_clock::now() < until; ++buffer) {
        mixer.mix(out.data(), 512);
        for (float s : out)
            if (!std::isfinite(s) || s < -1 || s > 1) __builtin_trap();
        if (buffer == stopAfter && stopAfter % 3 == 0) {
            mixer.stop(voice);
            break;
        }
        // Decoding runs on its own thread; a failed file never finishes playing.
        if (source->failed()) break;
        if (!source->complete()) std::this_thread::yield();
    }
    return 0;
}
