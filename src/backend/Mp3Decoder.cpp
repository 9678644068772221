#include "backend/Mp3Decoder.h"

#include <mpg123.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <optional>
#include <stdexcept>

namespace backend {

namespace {

// One MPEG audio frame holds at most 1152 samples per channel: reading that much at a time
// publishes the first frames as soon as the first MPEG frame is decoded.
constexpr std::size_t kReadSamples = 1152 * 2;
constexpr std::size_t kMinBlockFrames = 16384;
// Room beyond the estimated length, which is rarely exact.
constexpr std::size_t kBlockSlack = 4096;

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

// Float output at every MPEG rate, mono or stereo; no messages on stderr.
bool configure(mpg123_handle* handle) {
    if (mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0) != MPG123_OK) return false;
    if (mpg123_format_none(handle) != MPG123_OK) return false;
    const long* rates = nullptr;
    std::size_t count = 0;
    mpg123_rates(&rates, &count);
    bool any = false;
    for (std::size_t i = 0; i < count; ++i)
        any |= mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32) == MPG123_OK;
    return any;
}

}  // namespace

void Mp3Decoder::HandleDeleter::operator()(mpg123_handle_struct* handle) const { mpg123_delete(handle); }

Mp3Decoder::Mp3Decoder(const std::filesystem::path& file, int rate, int channels) : rate_(rate), channels_(channels) {
    if (rate <= 0 || channels <= 0) throw std::invalid_argument("decoder needs a positive rate and channel count");
    Handle handle(mpg123_new(nullptr, nullptr));
    if (!handle || !configure(handle.get()) || mpg123_open(handle.get(), file.c_str()) != MPG123_OK) {
        failed_.store(true, std::memory_order_release);
        return;
    }
    worker_ = std::jthread(
        [this, h = std::move(handle)](std::stop_token stop) mutable { decode(std::move(stop), std::move(h)); });
}

Mp3Decoder::~Mp3Decoder() = default;

bool Mp3Decoder::complete() const { return complete_.load(std::memory_order_acquire); }
bool Mp3Decoder::failed() const { return failed_.load(std::memory_order_acquire); }
std::size_t Mp3Decoder::available() const { return available_.load(std::memory_order_acquire); }
double Mp3Decoder::lengthMs() const { return static_cast<double>(available()) * 1000.0 / rate_; }

void Mp3Decoder::addTo(float* out, std::size_t first, std::size_t frames) const {
    const auto ch = static_cast<std::size_t>(channels_);
    const std::size_t end = std::min(first + frames, available());
    std::size_t k = 0;
    for (std::size_t f = first; f < end;) {
        // Every block up to the one holding frame f was set up before f was published.
        while (f >= blocks_[k].first + blocks_[k].frames) ++k;
        const Block& b = blocks_[k];
        const std::size_t n = std::min(end, b.first + b.frames) - f;
        const float* src = b.samples.get() + (f - b.first) * ch;
        for (std::size_t i = 0; i < n * ch; ++i) out[i] += src[i];
        out += n * ch;
        f += n;
    }
}

bool Mp3Decoder::append(const std::vector<float>& samples, std::size_t expectedFrames) {
    const auto ch = static_cast<std::size_t>(channels_);
    const std::size_t frames = samples.size() / ch;
    bool room = true;
    for (std::size_t done = 0; done < frames;) {
        Block* block = blockCount_ > 0 ? &blocks_[blockCount_ - 1] : nullptr;
        if (!block || written_ == block->first + block->frames) {
            if (blockCount_ == kMaxBlocks) {
                room = false;
                break;
            }
            // Sized for the rest of the estimated length, so that most files take one block.
            const std::size_t remaining = expectedFrames > written_ ? expectedFrames - written_ + kBlockSlack : 0;
            const std::size_t longest = static_cast<std::size_t>(rate_) * 600;
            Block& next = blocks_[blockCount_];
            next.frames = std::max({kMinBlockFrames, written_ / 2, std::min(remaining, longest)});
            next.samples = std::make_unique_for_overwrite<float[]>(next.frames * ch);
            next.first = written_;
            ++blockCount_;
            block = &next;
        }
        const std::size_t n = std::min(frames - done, block->first + block->frames - written_);
        std::copy_n(samples.data() + done * ch, n * ch, block->samples.get() + (written_ - block->first) * ch);
        written_ += n;
        done += n;
    }
    available_.store(written_, std::memory_order_release);
    return room;
}

void Mp3Decoder::decode(std::stop_token stop, Handle handle) {
    mpg123_handle* mh = handle.get();
    std::vector<float> in(kReadSamples);
    std::vector<float> out;
    std::optional<Resampler> resampler;
    int inChannels = 1;
    std::size_t expected = 0;
    try {
        bool room = true;
        while (room && !stop.stop_requested()) {
            std::size_t bytes = 0;
            const int rc = mpg123_read(mh, in.data(), in.size() * sizeof(float), &bytes);
            if (rc == MPG123_NEW_FORMAT) {
                long fileRate = 0;
                int encoding = 0;
                if (mpg123_getformat(mh, &fileRate, &inChannels, &encoding) != MPG123_OK || fileRate <= 0 ||
                    inChannels <= 0)
                    break;
                if (resampler) resampler->flush(out);
                resampler.emplace(fileRate, inChannels, rate_, channels_);
                const off_t length = mpg123_length(mh);
                expected = length > 0 ? static_cast<std::size_t>(length) * static_cast<std::size_t>(rate_) /
                                            static_cast<std::size_t>(fileRate)
                                      : 0;
            } else if (bytes > 0 && resampler) {
                resampler->feed(in.data(), bytes / (sizeof(float) * static_cast<std::size_t>(inChannels)), out);
            }
            if (!out.empty()) {
                room = append(out, expected);
                out.clear();
            }
            // The end of the file, or an error: what was decoded until then stays.
            if (rc != MPG123_OK && rc != MPG123_NEW_FORMAT) break;
        }
        if (stop.stop_requested()) return;
        if (resampler) resampler->flush(out);
        if (!out.empty()) append(out, expected);
    } catch (const std::bad_alloc&) {
        // Out of memory: keep what fitted.
    }
    if (stop.stop_requested()) return;
    (written_ > 0 ? complete_ : failed_).store(true, std::memory_order_release);
}

}  // namespace backend
