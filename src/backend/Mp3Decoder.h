// An MP3 file decoded on a worker thread into float frames at the output's rate and channel count.
// The first frames are published within a frame of MPEG audio, so a recording plays while the rest
// of it is still being decoded.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <stop_token>
#include <thread>
#include <vector>

#include "backend/Mixer.h"
#include "stage/Audio.h"

struct mpg123_handle_struct;

namespace backend {

class Mp3Decoder final : public stage::AudioSource, public SampleSource {
public:
    // Opens the file and starts decoding it at once. A file that cannot be opened gives a failed
    // source straight away; one that holds no MPEG audio fails once the decoder finds that out.
    Mp3Decoder(const std::filesystem::path& file, int rate, int channels);
    ~Mp3Decoder() override;
    Mp3Decoder(const Mp3Decoder&) = delete;
    Mp3Decoder& operator=(const Mp3Decoder&) = delete;

    bool complete() const override;
    bool failed() const override;
    double lengthMs() const override;
    std::size_t available() const override;
    void addTo(float* out, std::size_t first, std::size_t frames) const override;

private:
    struct HandleDeleter {
        void operator()(mpg123_handle_struct* handle) const;
    };
    using Handle = std::unique_ptr<mpg123_handle_struct, HandleDeleter>;

    // Decoded frames live in blocks that are never moved or freed while the decoder lives, so the
    // audio thread reads them without a lock; available_ publishes what has been written.
    struct Block {
        std::unique_ptr<float[]> samples;
        std::size_t first = 0;   // first frame held
        std::size_t frames = 0;  // capacity
    };
    // Each new block holds at least half of what came before, so this many blocks hold any file.
    static constexpr std::size_t kMaxBlocks = 64;

    void decode(std::stop_token stop, Handle handle);
    // Appends interleaved output frames to the blocks; false once no block can be added.
    bool append(const std::vector<float>& samples, std::size_t expectedFrames);
    void finish(bool stopped);

    const int rate_;
    const int channels_;
    std::array<Block, kMaxBlocks> blocks_;
    std::size_t blockCount_ = 0;  // written by the worker only
    std::size_t written_ = 0;     // frames written, by the worker only
    std::atomic<std::size_t> available_{0};
    std::atomic<bool> complete_{false};
    std::atomic<bool> failed_{false};
    std::jthread worker_;  // last, so that it is stopped and joined before the blocks go
};

}  // namespace backend
