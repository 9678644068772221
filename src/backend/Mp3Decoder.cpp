#include "backend/Mp3Decoder.h"

#include <mpg123.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <new>
#include <optional>
#include <stdexcept>
#include <vector>

#include "backend/Mp3Frames.h"

namespace backend {

namespace {

// Frames decoded ahead of a start inside the stream, so that the bit reservoir and the filter
// banks hold what the first heard frame needs.
constexpr std::uint64_t kPreroll = 10;

std::atomic<std::size_t> liveCount{0};
std::atomic<std::size_t> liveBytes{0};

// Converts a stream of frames from the file's rate and channel count to the output's, by linear
// interpolation between neighbouring input frames.
class Resampler {
public:
    Resampler(long inRate, int inChannels, int outRate, int outChannels)
        : inRate_(static_cast<std::uint64_t>(inRate)),
          outRate_(static_cast<std::uint64_t>(outRate)),
          inChannels_(static_cast<std::size_t>(inChannels)),
          prev_(static_cast<std::size_t>(outChannels)),
          cur_(static_cast<std::size_t>(outChannels)) {}

    // Takes interleaved input frames and appends the output frames that fall before the last one.
    void feed(const float* in, std::size_t frames, std::vector<float>& out) {
        for (std::size_t f = 0; f < frames; ++f) {
            convert(in + f * inChannels_);
            if (inFrames_ > 0) {
                // Output frame j sits at input position j * inRate / outRate; here those between
                // the previous input frame and this one.
                while (outFrames_ * inRate_ < inFrames_ * outRate_) {
                    const double t =
                        static_cast<double>(outFrames_ * inRate_ % outRate_) / static_cast<double>(outRate_);
                    for (std::size_t c = 0; c < cur_.size(); ++c)
                        out.push_back(prev_[c] + static_cast<float>(t) * (cur_[c] - prev_[c]));
                    ++outFrames_;
                }
            }
            prev_.swap(cur_);
            ++inFrames_;
        }
    }

    // At the end of the stream: the output frames after the last input frame repeat it.
    void flush(std::vector<float>& out) {
        while (outFrames_ * inRate_ < inFrames_ * outRate_) {
            out.insert(out.end(), prev_.begin(), prev_.end());
            ++outFrames_;
        }
    }

private:
    void convert(const float* in) {
        const std::size_t outChannels = cur_.size();
        if (inChannels_ == 1) {
            std::fill(cur_.begin(), cur_.end(), in[0]);
        } else if (outChannels == 1) {
            float sum = 0;
            for (std::size_t c = 0; c < inChannels_; ++c) sum += in[c];
            cur_[0] = sum / static_cast<float>(inChannels_);
        } else {
            for (std::size_t c = 0; c < outChannels; ++c) cur_[c] = c < inChannels_ ? in[c] : 0.0f;
        }
    }

    std::uint64_t inRate_;
    std::uint64_t outRate_;
    std::size_t inChannels_;
    std::uint64_t inFrames_ = 0;
    std::uint64_t outFrames_ = 0;
    std::vector<float> prev_;  // the last input frame, in the output's channels
    std::vector<float> cur_;
};

struct HandleDeleter {
    void operator()(mpg123_handle* handle) const { mpg123_delete(handle); }
};
using Handle = std::unique_ptr<mpg123_handle, HandleDeleter>;

// A layer III frame decoder fed one checked frame at a time: float output at the stream's own rate
// and channels, no messages on standard error. The stream's framing, its encoder delay and its
// padding are handled here, so the library's own gapless trimming and resync are off.
Handle openDecoder() {
    Handle handle(mpg123_new(nullptr, nullptr));
    if (!handle) return nullptr;
    mpg123_handle* h = handle.get();
    if (mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_NO_RESYNC, 0) != MPG123_OK ||
        mpg123_param(h, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0) != MPG123_OK || mpg123_format_none(h) != MPG123_OK)
        return nullptr;
    const long* rates = nullptr;
    std::size_t count = 0;
    mpg123_rates(&rates, &count);
    bool any = false;
    for (std::size_t i = 0; i < count; ++i)
        any |= mpg123_format(h, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32) == MPG123_OK;
    if (!any || mpg123_open_feed(h) != MPG123_OK) return nullptr;
    return handle;
}

}  // namespace

Mp3Decoder::Mp3Decoder(std::shared_ptr<const stage::AppFile> file, std::size_t startFrame, int rate, int channels,
                       std::size_t lookAheadFrames)
    : file_(std::move(file)),
      start_(startFrame),
      rate_(rate),
      channels_(channels),
      capacity_(lookAheadFrames > 0 ? lookAheadFrames : static_cast<std::size_t>(kLookAheadSeconds * rate)),
      written_(startFrame),
      available_(startFrame),
      consumed_(startFrame) {
    if (rate <= 0 || channels <= 0 || !file_) throw std::invalid_argument("decoder needs a file, a rate and channels");
    ring_ = std::make_unique_for_overwrite<float[]>(capacity_ * static_cast<std::size_t>(channels_));
    ++liveCount;
    liveBytes += bufferBytes();
    worker_ = std::jthread([this](std::stop_token stop) { decode(std::move(stop)); });
}

Mp3Decoder::~Mp3Decoder() {
    worker_.request_stop();
    if (worker_.joinable()) worker_.join();
    --liveCount;
    liveBytes -= bufferBytes();
}

bool Mp3Decoder::complete() const { return complete_.load(std::memory_order_acquire); }
bool Mp3Decoder::failed() const { return failed_.load(std::memory_order_acquire); }
std::size_t Mp3Decoder::available() const { return available_.load(std::memory_order_acquire); }
std::size_t Mp3Decoder::bufferBytes() const { return capacity_ * static_cast<std::size_t>(channels_) * sizeof(float); }
std::size_t Mp3Decoder::liveDecoders() { return liveCount.load(); }
std::size_t Mp3Decoder::liveBufferBytes() { return liveBytes.load(); }

void Mp3Decoder::addTo(float* out, std::size_t first, std::size_t frames) const {
    const auto ch = static_cast<std::size_t>(channels_);
    const std::size_t end = std::min(first + frames, available());
    for (std::size_t f = first; f < end;) {
        const std::size_t slot = f % capacity_;
        const std::size_t n = std::min(end - f, capacity_ - slot);
        const float* src = ring_.get() + slot * ch;
        for (std::size_t i = 0; i < n * ch; ++i) out[i] += src[i];
        out += n * ch;
        f += n;
    }
    if (end > consumed_.load(std::memory_order_relaxed)) consumed_.store(end, std::memory_order_release);
}

std::size_t Mp3Decoder::waitForRoom(const std::stop_token& stop) {
    const auto room = [&] { return capacity_ - (written_ - consumed_.load(std::memory_order_acquire)); };
    // Woken a quarter of the buffer at a time, not at every device buffer.
    const std::size_t enough = std::max<std::size_t>(1, capacity_ / 4);
    std::unique_lock lock(wakeMutex_);
    while (!stop.stop_requested()) {
        const std::size_t free = room();
        if (free >= enough) return free;
        const auto wait = std::chrono::duration<double>(static_cast<double>(enough - free) / rate_);
        wake_.wait_for(lock, stop, std::max<std::chrono::duration<double>>(wait, std::chrono::milliseconds(1)),
                       [] { return false; });
    }
    return 0;
}

bool Mp3Decoder::publish(const float* samples, std::size_t frames, const std::stop_token& stop) {
    const auto ch = static_cast<std::size_t>(channels_);
    while (frames > 0) {
        // The first frames go out at once; only a full buffer waits.
        std::size_t room = capacity_ - (written_ - consumed_.load(std::memory_order_acquire));
        if (room == 0) room = waitForRoom(stop);
        if (room == 0) return false;
        const std::size_t slot = written_ % capacity_;
        const std::size_t n = std::min({frames, room, capacity_ - slot});
        std::copy_n(samples, n * ch, ring_.get() + slot * ch);
        samples += n * ch;
        frames -= n;
        written_ += n;
        available_.store(written_, std::memory_order_release);
    }
    return true;
}

void Mp3Decoder::finish(bool failed) {
    if (failed) failed_.store(true, std::memory_order_release);
    complete_.store(true, std::memory_order_release);
}

void Mp3Decoder::decode(std::stop_token stop) {
    Mp3Frames frames(file_);
    const Handle handle = openDecoder();
    if (!handle) return finish(true);
    mpg123_handle* mh = handle.get();

    std::optional<Resampler> resampler;
    std::uint64_t samplesPerFrame = 0;
    std::uint64_t target = 0;       // the first decoded sample heard, counted from the first audio frame
    std::uint64_t firstToFeed = 0;  // the first audio frame decoded
    std::uint64_t firstFed = 0;
    std::uint64_t heardFrom = 0;    // samples before this one are not heard (the start, then what was kept)
    std::vector<float> pending;     // decoded samples kept back until the stream's end is known
    std::uint64_t pendingFrom = 0;  // the decoded sample pending starts at
    std::vector<float> out;
    int inChannels = 1;

    // Passes decoded samples before `until` on through the resampler to the mixer.
    const auto release = [&](std::uint64_t until) {
        const auto ch = static_cast<std::uint64_t>(inChannels);
        const std::uint64_t n =
            until > pendingFrom ? std::min<std::uint64_t>(until - pendingFrom, pending.size() / ch) : 0;
        if (n == 0) return true;
        out.clear();
        resampler->feed(pending.data(), static_cast<std::size_t>(n), out);
        pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(n * ch));
        pendingFrom += n;
        return publish(out.data(), out.size() / static_cast<std::size_t>(channels_), stop);
    };

    try {
        while (!stop.stop_requested()) {
            std::span<const std::uint8_t> frame;
            const auto next = frames.next(frame);
            if (next == Mp3Frames::Next::Bad) return finish(true);
            if (next == Mp3Frames::Next::End) break;
            const std::uint64_t index = frames.frames() - 1;
            if (!resampler) {
                const Mp3Header& f = frames.format();
                inChannels = f.channels;
                samplesPerFrame = static_cast<std::uint64_t>(f.samples);
                resampler.emplace(f.sampleRate, f.channels, rate_, channels_);
                target = frames.leadIn() + static_cast<std::uint64_t>(start_) *
                                               static_cast<std::uint64_t>(f.sampleRate) /
                                               static_cast<std::uint64_t>(rate_);
                firstToFeed = target / samplesPerFrame > kPreroll ? target / samplesPerFrame - kPreroll : 0;
                heardFrom = pendingFrom = target;
            }
            if (index < firstToFeed) continue;  // before the start: skipped, not decoded
            if (index == firstToFeed) firstFed = index;
            if (mpg123_feed(mh, frame.data(), frame.size()) != MPG123_OK) return finish(true);
            while (true) {
                off_t num = 0;
                unsigned char* audio = nullptr;
                std::size_t bytes = 0;
                const int rc = mpg123_decode_frame(mh, &num, &audio, &bytes);
                if (rc == MPG123_NEED_MORE) break;
                if (rc == MPG123_NEW_FORMAT) {
                    long fileRate = 0;
                    int channels = 0, encoding = 0;
                    mpg123_getformat(mh, &fileRate, &channels, &encoding);
                    if (fileRate != frames.format().sampleRate || channels != inChannels) return finish(true);
                    continue;
                }
                const std::uint64_t at =
                    (firstFed + static_cast<std::uint64_t>(std::max<off_t>(num, 0))) * samplesPerFrame;
                if (rc != MPG123_OK) {
                    // A frame that will be heard and does not decode counts against the file.
                    if (at + samplesPerFrame > target && !frames.countDecodeError()) return finish(true);
                    break;
                }
                const auto* samples = reinterpret_cast<const float*>(audio);
                const std::uint64_t count = bytes / (sizeof(float) * static_cast<std::size_t>(inChannels));
                const std::uint64_t from = std::max(at, heardFrom);
                if (from >= at + count) continue;
                const auto ch = static_cast<std::size_t>(inChannels);
                pending.insert(pending.end(), samples + (from - at) * ch, samples + count * ch);
                heardFrom = at + count;
                // The padding at the end is at most a frame or two: all but that much goes out now.
                const std::uint64_t keepBack = 2 * samplesPerFrame;
                if (heardFrom > pendingFrom + keepBack && !release(heardFrom - keepBack)) return;
            }
        }
        if (stop.stop_requested()) return;
        if (resampler) {
            if (!release(frames.endOf(frames.frames()))) return;
            out.clear();
            resampler->flush(out);
            if (!publish(out.data(), out.size() / static_cast<std::size_t>(channels_), stop)) return;
        }
    } catch (const std::bad_alloc&) {
        // Out of memory: what was published stays.
    }
    finish(false);
}

}  // namespace backend
