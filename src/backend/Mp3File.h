// A recording opened for the stage: the file, checked as an MP3 stream on a worker thread that
// walks its frame headers (no decoding) to learn its length. Each playback decodes it anew with
// its own Mp3Decoder.
#pragma once

#include <atomic>
#include <memory>
#include <stop_token>
#include <thread>

#include "stage/AppFile.h"
#include "stage/Audio.h"

namespace backend {

class Mp3File final : public stage::AudioSource {
public:
    explicit Mp3File(stage::AppFile file);
    ~Mp3File() override;
    Mp3File(const Mp3File&) = delete;
    Mp3File& operator=(const Mp3File&) = delete;

    // Every frame header was read: the length is known.
    bool complete() const override;
    // The file is not an MP3 stream; it was named on standard error.
    bool failed() const override;
    // The length of the frames walked so far; the whole length once complete.
    double lengthMs() const override;

    const std::shared_ptr<const stage::AppFile>& file() const { return file_; }

private:
    void scan(std::stop_token stop);

    std::shared_ptr<const stage::AppFile> file_;
    std::atomic<double> lengthMs_{0};
    std::atomic<bool> complete_{false};
    std::atomic<bool> failed_{false};
    std::jthread worker_;  // last, so that it is stopped and joined before the rest goes
};

}  // namespace backend
