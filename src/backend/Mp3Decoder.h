// One playback's decoding of an MP3 file: a worker thread decodes from the voice's start into float
// frames at the output's rate and channel count, keeping a bounded stretch ahead of what the mixer
// has read. The first frames are published within a frame of MPEG audio; destroying the decoder
// stops its work at once.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>

#include "backend/Mixer.h"
#include "stage/AppFile.h"

namespace backend {

class Mp3Decoder final : public SampleSource {
public:
    // How far decoding runs ahead of the mixer, in seconds of output.
    static constexpr double kLookAheadSeconds = 2;

    // Decodes `file` from output frame `startFrame` on (frames count from the start of the stream at
    // the output's rate): the first frame published is that one. `lookAheadFrames` bounds the
    // frames held (0: kLookAheadSeconds' worth).
    Mp3Decoder(std::shared_ptr<const stage::AppFile> file, std::size_t startFrame, int rate, int channels,
               std::size_t lookAheadFrames = 0);
    // Stops the worker and waits for it.
    ~Mp3Decoder() override;
    Mp3Decoder(const Mp3Decoder&) = delete;
    Mp3Decoder& operator=(const Mp3Decoder&) = delete;

    bool complete() const override;
    // The stream turned out not to be MP3, or too many of its frames did not decode; what was
    // published until then stays, and it is complete.
    bool failed() const;
    std::size_t available() const override;
    // The mixer reads each frame once, in order: reading frees the room of the frames before.
    void addTo(float* out, std::size_t first, std::size_t frames) const override;

    // Bytes of decoded frames this decoder holds room for.
    std::size_t bufferBytes() const;
    // Decoders alive and the bytes of decoded frames they hold room for, in the whole program.
    static std::size_t liveDecoders();
    static std::size_t liveBufferBytes();

private:
    void decode(std::stop_token stop);
    // Waits until the mixer has freed room, or the decoder stops; the frames of room there are.
    std::size_t waitForRoom(const std::stop_token& stop);
    // Appends interleaved output frames; false if the decoder was stopped meanwhile.
    bool publish(const float* samples, std::size_t frames, const std::stop_token& stop);
    void finish(bool failed);

    const std::shared_ptr<const stage::AppFile> file_;
    const std::size_t start_;
    const int rate_;
    const int channels_;
    const std::size_t capacity_;  // frames the ring holds
    std::unique_ptr<float[]> ring_;
    std::size_t written_;  // frames published, counted from frame 0; by the worker only
    std::atomic<std::size_t> available_;
    mutable std::atomic<std::size_t> consumed_;  // the mixer has read every frame before this
    std::atomic<bool> complete_{false};
    std::atomic<bool> failed_{false};
    std::mutex wakeMutex_;
    std::condition_variable_any wake_;
    std::jthread worker_;  // last, so that it is stopped and joined before the rest goes
};

}  // namespace backend
