#include "backend/Mp3Frames.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace backend {

namespace {

constexpr std::size_t kReadBytes = 64 * 1024;
// How far past a damaged stretch the next good frame is looked for.
constexpr std::uint64_t kResyncBytes = 64 * 1024;
// Samples the layer III decoder puts before the first sample of the stream.
constexpr std::uint64_t kDecoderDelay = 529;

constexpr std::array<int, 16> kBitrateV1 = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
constexpr std::array<int, 16> kBitrateV2 = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
constexpr std::array<int, 3> kRateV1 = {44100, 48000, 32000};

std::size_t sideInfoBytes(const Mp3Header& h) {
    if (h.version == 1) return h.channels == 1 ? 17 : 32;
    return h.channels == 1 ? 9 : 17;
}

std::uint32_t bigEndian32(const std::uint8_t* b) {
    return std::uint32_t{b[0]} << 24 | std::uint32_t{b[1]} << 16 | std::uint32_t{b[2]} << 8 | b[3];
}

}  // namespace

std::optional<Mp3Header> parseMp3Header(const std::uint8_t* b) {
    if (b[0] != 0xff || (b[1] & 0xe0) != 0xe0) return std::nullopt;
    const int versionBits = (b[1] >> 3) & 3;  // 3: MPEG 1, 2: MPEG 2, 0: MPEG 2.5, 1: reserved
    const int layerBits = (b[1] >> 1) & 3;    // 1: layer III
    const int bitrateIndex = b[2] >> 4;
    const int rateIndex = (b[2] >> 2) & 3;
    const int emphasis = b[3] & 3;
    // Free bit rates (index 0) have no length in the header: refused, as no encoder of ours writes them.
    if (versionBits == 1 || layerBits != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3 ||
        emphasis == 2)
        return std::nullopt;
    Mp3Header h;
    h.version = versionBits == 3 ? 1 : versionBits == 2 ? 2 : 3;
    h.sampleRate = kRateV1[static_cast<std::size_t>(rateIndex)] / (h.version == 1 ? 1 : h.version == 2 ? 2 : 4);
    h.channels = (b[3] >> 6) == 3 ? 1 : 2;
    h.samples = h.version == 1 ? 1152 : 576;
    h.crc = (b[1] & 1) == 0;
    const int kbps = (h.version == 1 ? kBitrateV1 : kBitrateV2)[static_cast<std::size_t>(bitrateIndex)];
    const int padding = (b[2] >> 1) & 1;
    h.bytes = static_cast<std::size_t>((h.samples / 8) * kbps * 1000 / h.sampleRate + padding);
    return h;
}

Mp3Frames::Mp3Frames(std::shared_ptr<const stage::AppFile> file) : file_(std::move(file)) {}

std::span<const std::uint8_t> Mp3Frames::bytesAt(std::uint64_t offset, std::size_t n) {
    const std::uint64_t size = file_->size;
    if (offset >= size) return {};
    n = static_cast<std::size_t>(std::min<std::uint64_t>(n, size - offset));
    if (offset < bufferAt_ || offset + n > bufferAt_ + buffer_.size()) {
        buffer_.resize(std::max(n, kReadBytes));
        const auto got = file_->readAt(buffer_.data(), buffer_.size(), offset);
        buffer_.resize(got.value_or(0));
        bufferAt_ = offset;
        n = std::min(n, buffer_.size());
    }
    return {buffer_.data() + (offset - bufferAt_), n};
}

std::optional<Mp3Header> Mp3Frames::headerAt(std::uint64_t offset) {
    const auto b = bytesAt(offset, 4);
    return b.size() == 4 ? parseMp3Header(b.data()) : std::nullopt;
}

bool Mp3Frames::startsWithTag(std::uint64_t offset) {
    const auto b = bytesAt(offset, 8);
    const auto is = [&](const char* tag) {
        const std::size_t n = std::strlen(tag);
        return b.size() >= n && std::memcmp(b.data(), tag, n) == 0;
    };
    return is("TAG") || is("APETAGEX") || is("ID3") || is("LYRICS");
}

bool Mp3Frames::chainsAt(std::uint64_t offset) {
    const auto h = headerAt(offset);
    if (!h || !h->sameStream(format_)) return false;
    const std::uint64_t next = offset + h->bytes;
    if (next >= file_->size) return next == file_->size;
    if (file_->size - next < 4 || startsWithTag(next)) return true;
    const auto after = headerAt(next);
    return after && after->sameStream(format_);
}

void Mp3Frames::readEncoderTag(std::span<const std::uint8_t> frame, const Mp3Header& h) {
    const std::size_t at = 4 + (h.crc ? 2 : 0) + sideInfoBytes(h);
    if (frame.size() < at + 8) return;
    const std::uint8_t* tag = frame.data() + at;
    if (std::memcmp(tag, "Xing", 4) != 0 && std::memcmp(tag, "Info", 4) != 0) return;
    tagged_ = true;  // the frame holds the tag, not sound
    const std::uint32_t flags = bigEndian32(tag + 4);
    std::size_t lame = at + 8;
    if (flags & 1) lame += 4;    // frame count
    if (flags & 2) lame += 4;    // byte count
    if (flags & 4) lame += 100;  // seek table
    if (flags & 8) lame += 4;    // quality
    // The LAME extension: a 9-byte encoder name, 12 bytes of settings, then the delay and the
    // padding in 12 bits each.
    if (frame.size() < lame + 24) return;
    const std::uint8_t* d = frame.data() + lame + 21;
    const std::uint64_t delay = std::uint64_t{d[0]} << 4 | d[1] >> 4;
    padding_ = std::uint64_t{d[1] & 0x0fu} << 8 | d[2];
    leadIn_ = delay + kDecoderDelay;
}

std::uint64_t Mp3Frames::endOf(std::uint64_t frames) const {
    const std::uint64_t all = frames * static_cast<std::uint64_t>(format_.samples);
    if (leadIn_ == 0) return all;
    return std::max(leadIn_, all + kDecoderDelay > padding_ ? all + kDecoderDelay - padding_ : 0);
}

bool Mp3Frames::countDecodeError() {
    if (++errors_ <= kMaxErrors) return true;
    problem_ = "more than " + std::to_string(kMaxErrors) + " damaged frames";
    return false;
}

Mp3Frames::Next Mp3Frames::bad(std::string why) {
    problem_ = std::move(why);
    return Next::Bad;
}

Mp3Frames::Next Mp3Frames::next(std::span<const std::uint8_t>& frame) {
    if (!problem_.empty()) return Next::Bad;
    const std::uint64_t size = file_->size;
    if (!started_) {
        started_ = true;
        // ID3v2 tags ahead of the stream: "ID3", version, flags, then a 28-bit size in four 7-bit bytes.
        while (true) {
            const auto t = bytesAt(offset_, 10);
            if (t.size() < 10 || std::memcmp(t.data(), "ID3", 3) != 0) break;
            if ((t[6] | t[7] | t[8] | t[9]) & 0x80) return bad("its ID3 tag is damaged");
            const std::uint64_t length =
                std::uint64_t{t[6]} << 21 | std::uint64_t{t[7]} << 14 | std::uint64_t{t[8]} << 7 | t[9];
            offset_ += 10 + length + ((t[5] & 0x10) ? 10 : 0);
            if (offset_ > kMaxLeadBytes) break;
        }
        if (offset_ > kMaxLeadBytes)
            return bad("its tags take more than the " + std::to_string(kMaxLeadBytes / 1024) +
                       " KiB that may come before the first frame");
        const auto first = headerAt(offset_);
        if (!first) return bad("it holds no MPEG audio frame at byte " + std::to_string(offset_));
        format_ = *first;
        // The first frames must follow one another exactly: sync words found by chance in other
        // data (a WAV file, random bytes) do not.
        std::uint64_t at = offset_;
        for (int i = 0; i < kFramesToTrust && at < size; ++i) {
            const auto h = headerAt(at);
            if (!h || !h->sameStream(format_)) {
                if (size - at < 4 || startsWithTag(at)) break;
                return bad("its frames do not follow one another (byte " + std::to_string(at) + ")");
            }
            at += h->bytes;
        }
        if (first->bytes > size - offset_) return bad("its first frame is cut off");
        const auto firstFrame = bytesAt(offset_, first->bytes);
        readEncoderTag(firstFrame, *first);
        if (tagged_) offset_ += first->bytes;
    }
    while (true) {
        if (offset_ >= size || size - offset_ < 4 || startsWithTag(offset_)) return Next::End;
        const auto h = headerAt(offset_);
        if (h && h->sameStream(format_)) {
            if (h->bytes > size - offset_) return Next::End;  // cut off: what came before is all there is
            frame = bytesAt(offset_, h->bytes);
            if (frame.size() < h->bytes) return Next::End;
            offset_ += h->bytes;
            ++frames_;
            return Next::Frame;
        }
        // A damaged stretch: go on at the next frame that chains with the one after it.
        if (++errors_ > kMaxErrors) return bad("it has more than " + std::to_string(kMaxErrors) + " damaged stretches");
        const std::uint64_t limit = std::min(size, offset_ + kResyncBytes);
        std::uint64_t at = offset_ + 1;
        while (at < limit && !chainsAt(at)) ++at;
        if (at >= limit) return Next::End;
        offset_ = at;
    }
}

}  // namespace backend
