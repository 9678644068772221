// The sound the course plays, as SDL's disk audio driver writes it: interleaved float stereo at
// 44100 Hz, one device buffer per write. The file's size and modification time, as the kernel
// stamps them at each write, tell when each buffer was handed over, on the clock the X server
// stamps its events with, so that the delay from a press to its sound is read without timing the
// test itself.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <future>
#include <optional>
#include <vector>

namespace e2e {

class DiskAudio {
public:
    static constexpr int kRate = 44100;
    static constexpr int kChannels = 2;
    // The device asks for 512 frames per buffer; the driver writes each buffer whole.
    static constexpr std::size_t kBufferBytes = 512 * kChannels * sizeof(float);
    // Louder than this counts as sound: about -60 dBFS.
    static constexpr float kThreshold = 1e-3f;

    explicit DiskAudio(std::filesystem::path file) : file_(std::move(file)) {}

    // The file as seen at one moment: its size and when the write that made it was stamped, in
    // milliseconds of the monotonic clock (the X server's clock).
    struct Sighting {
        std::uint64_t size = 0;
        double writtenMs = 0;
        double seenMs = 0;  // when it was looked at
    };
    // None while the file does not exist.
    std::optional<Sighting> look() const;

    const std::filesystem::path& file() const { return file_; }
    // Bytes written so far; 0 while the file does not exist.
    std::uint64_t size() const;
    // Waits up to `timeout` until the last `quietMs` of output are silent and the file has grown
    // past them, or the output rests (no write for a while) after a silent buffer; the size at
    // that moment, or none.
    std::optional<std::uint64_t> waitForQuiet(double quietMs, std::chrono::milliseconds timeout) const;

    struct Onset {
        std::uint64_t frame = 0;   // the first loud frame, counted from the start of the output
        double handedOverMs = 0;   // when the buffer holding it was written, as the kernel stamped it
        double uncertaintyMs = 0;  // how far apart the stamps of the two sightings around it lie
        double seenMs = 0;         // when it was first seen in the file: it was written before that
    };
    // Watches the file, from now on and on a thread of its own, until a frame louder than the
    // threshold appears after what it holds now, for up to `timeout`.
    std::future<std::optional<Onset>> watchForSound(std::chrono::milliseconds timeout) const;
    // `count` frames of the output from `first` on, waiting up to `timeout` for them to be
    // written; fewer where it ends sooner.
    std::vector<float> frames(std::uint64_t first, std::size_t count, std::chrono::milliseconds timeout) const;

private:
    std::optional<Onset> waitForSound(const Sighting& before, std::chrono::milliseconds timeout) const;
    std::filesystem::path file_;
};

// A recording decoded as the course decodes it for this output: interleaved frames; empty when
// the file holds no audio.
std::vector<float> decodeForOutput(const std::filesystem::path& mp3);
// The first frame louder than DiskAudio's threshold; none when all is quiet.
std::optional<std::uint64_t> firstLoudFrame(const std::vector<float>& interleaved);

}  // namespace e2e
