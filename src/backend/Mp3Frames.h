// MPEG audio layer III frames read from a file with strict checks: every header valid, each frame
// where the one before ends, one format throughout, and a bounded number of damaged stretches.
// Also reads the encoder's tag (Xing or Info, with the LAME extension) for the stream's true length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "stage/AppFile.h"

namespace backend {

struct Mp3Header {
    int version = 1;     // 1: MPEG 1, 2: MPEG 2, 3: MPEG 2.5
    int sampleRate = 0;  // Hz
    int channels = 0;    // 1 or 2
    int samples = 0;     // per channel and frame: 1152 (MPEG 1) or 576
    std::size_t bytes = 0;
    bool crc = false;

    // Same version, rate and channel count: frames of one stream.
    bool sameStream(const Mp3Header& other) const {
        return version == other.version && sampleRate == other.sampleRate && channels == other.channels;
    }
};

// The header at `b` (4 bytes), if it is a valid layer III header of a fixed bit rate.
std::optional<Mp3Header> parseMp3Header(const std::uint8_t* b);

class Mp3Frames {
public:
    // Damaged stretches skipped before the file counts as no MP3 stream.
    static constexpr int kMaxErrors = 8;
    // Frames that must follow one another exactly at the start before any is handed out.
    static constexpr int kFramesToTrust = 3;
    // Where the first frame must start at the latest: tags ahead of the stream take at most this
    // many bytes, so no more is read or skipped before the first frame. A file whose first frame
    // lies further in is no recording of the course.
    static constexpr std::uint64_t kMaxLeadBytes = 1024 * 1024;

    explicit Mp3Frames(std::shared_ptr<const stage::AppFile> file);

    enum class Next { Frame, End, Bad };
    // The next audio frame (header included) in `frame`, valid until the next call; End where the
    // stream ends (a cut-off last frame or a closing tag ends it too); Bad once the file is found
    // not to be an MP3 stream, with the reason in problem().
    Next next(std::span<const std::uint8_t>& frame);

    // The stream's format, known once the first frame was handed out.
    const Mp3Header& format() const { return format_; }
    // Audio frames handed out so far; the next one's index.
    std::uint64_t frames() const { return frames_; }
    // Samples per channel that the decoder's output holds before the stream's first true sample,
    // and the count it holds in all once `frames` frames are decoded: the encoder's delay and
    // padding, with the decoder's own delay, as the LAME tag states them. Without a tag none.
    std::uint64_t leadIn() const { return leadIn_; }
    std::uint64_t endOf(std::uint64_t frames) const;
    // Counts a frame the decoder could not decode; false once there were too many.
    bool countDecodeError();
    const std::string& problem() const { return problem_; }

private:
    // At least `n` bytes from `offset` in the buffer, fewer only at the end of the file.
    std::span<const std::uint8_t> bytesAt(std::uint64_t offset, std::size_t n);
    std::optional<Mp3Header> headerAt(std::uint64_t offset);
    bool startsWithTag(std::uint64_t offset);
    // Whether a frame of the stream starts at `offset` and another, or the end, follows it.
    bool chainsAt(std::uint64_t offset);
    void readEncoderTag(std::span<const std::uint8_t> frame, const Mp3Header& h);
    Next bad(std::string why);

    std::shared_ptr<const stage::AppFile> file_;
    std::vector<std::uint8_t> buffer_;
    std::uint64_t bufferAt_ = 0;
    std::uint64_t offset_ = 0;  // where the next frame starts
    bool started_ = false;
    Mp3Header format_;
    std::uint64_t frames_ = 0;
    int errors_ = 0;
    std::uint64_t leadIn_ = 0;
    std::uint64_t padding_ = 0;
    bool tagged_ = false;
    std::string problem_;
};

}  // namespace backend
