#include "e2e/DiskAudio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <ctime>
#include <thread>

#include "backend/Mp3Decoder.h"
#include "stage/AppFile.h"

namespace e2e {

namespace {

constexpr std::size_t kFrameBytes = DiskAudio::kChannels * sizeof(float);

double ms(const timespec& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6; }

double monotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return ms(now);
}

// A file's modification time is stamped from the kernel's real-time clock; X event times are the
// monotonic clock's milliseconds. The two differ by an offset that only a clock step changes.
double realtimeToMonotonicMs(double realtimeMs) {
    timespec real{}, mono{};
    clock_gettime(CLOCK_REALTIME, &real);
    clock_gettime(CLOCK_MONOTONIC, &mono);
    return realtimeMs - (ms(real) - ms(mono));
}

std::optional<std::size_t> firstLoud(const float* samples, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (std::fabs(samples[i]) > DiskAudio::kThreshold) return i;
    return std::nullopt;
}

// Up to `bytes` bytes of floats from `offset`.
std::vector<float> readSamples(const std::filesystem::path& file, std::uint64_t offset, std::uint64_t bytes) {
    std::vector<float> out(bytes / sizeof(float));
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    const ssize_t n = pread(fd, out.data(), out.size() * sizeof(float), static_cast<off_t>(offset));
    close(fd);
    out.resize(n > 0 ? static_cast<std::size_t>(n) / sizeof(float) : 0);
    return out;
}

}  // namespace

std::optional<DiskAudio::Sighting> DiskAudio::look() const {
    struct stat st {};
    if (stat(file_.c_str(), &st) != 0) return std::nullopt;
    return Sighting{static_cast<std::uint64_t>(st.st_size), realtimeToMonotonicMs(ms(st.st_mtim)), monotonicMs()};
}

std::uint64_t DiskAudio::size() const {
    const auto s = look();
    return s ? s->size : 0;
}

std::vector<float> DiskAudio::frames(std::uint64_t first, std::size_t count, std::chrono::milliseconds timeout) const {
    const std::uint64_t end = (first + count) * kFrameBytes;
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (size() < end && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return readSamples(file_, first * kFrameBytes, count * kFrameBytes);
}

std::optional<std::uint64_t> DiskAudio::waitForQuiet(double quietMs, std::chrono::milliseconds timeout) const {
    const std::uint64_t quietBytes =
        static_cast<std::uint64_t>(quietMs / 1000 * kRate) * kFrameBytes / kBufferBytes * kBufferBytes;
    // The driver writes every 23 ms or so while the output runs; this long without a write, it rests.
    constexpr auto kResting = std::chrono::milliseconds(150);
    const auto silentTail = [&](std::uint64_t end, std::uint64_t bytes) {
        const auto tail = readSamples(file_, end - bytes, bytes);
        return tail.size() * sizeof(float) == bytes && !firstLoud(tail.data(), tail.size());
    };
    const auto until = std::chrono::steady_clock::now() + timeout;
    std::uint64_t lastEnd = ~std::uint64_t{0};
    auto grewAt = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < until) {
        const auto now = std::chrono::steady_clock::now();
        const std::uint64_t end = size() / kBufferBytes * kBufferBytes;
        if (end != lastEnd) lastEnd = end, grewAt = now;
        if (end >= quietBytes && silentTail(end, quietBytes)) return end;
        // The course rests its output only once every voice has ended.
        if (now - grewAt >= kResting && (end == 0 || silentTail(end, kBufferBytes))) return end;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
}

std::optional<DiskAudio::Onset> DiskAudio::waitForSound(const Sighting& before,
                                                        std::chrono::milliseconds timeout) const {
    // Every size the file is seen to have, with the stamp of the write that made it: the write
    // that holds the first loud frame lies between two of them.
    std::vector<Sighting> seen{before};
    std::uint64_t scanned = before.size;
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < until) {
        const auto now = look();
        if (now && now->size != seen.back().size) seen.push_back(*now);
        if (now && now->size > scanned) {
            const auto samples = readSamples(file_, scanned, now->size - scanned);
            if (const auto at = firstLoud(samples.data(), samples.size())) {
                const std::uint64_t byte = scanned + *at * sizeof(float);
                const std::uint64_t bufferEnd = (byte / kBufferBytes + 1) * kBufferBytes;
                std::size_t j = 1;
                while (j < seen.size() && seen[j].size < bufferEnd) ++j;
                if (j == seen.size()) continue;  // read before the sighting that holds it; look again
                const Sighting& after = seen[j];
                const Sighting& earlier = seen[j - 1];
                Onset onset;
                onset.frame = byte / kFrameBytes;
                // Several writes between two sightings came at the pace they were seen to keep.
                const double perByte =
                    (after.writtenMs - earlier.writtenMs) / static_cast<double>(after.size - earlier.size);
                onset.handedOverMs = after.writtenMs - perByte * static_cast<double>(after.size - bufferEnd);
                onset.uncertaintyMs = after.size == bufferEnd ? 0 : after.writtenMs - earlier.writtenMs;
                onset.seenMs = after.seenMs;
                return onset;
            }
            scanned += samples.size() * sizeof(float);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return std::nullopt;
}

std::future<std::optional<DiskAudio::Onset>> DiskAudio::watchForSound(std::chrono::milliseconds timeout) const {
    const auto now = look();
    const Sighting before = now ? *now : Sighting{};
    return std::async(std::launch::async, [this, before, timeout] { return waitForSound(before, timeout); });
}

std::vector<float> decodeForOutput(const std::filesystem::path& mp3) {
    auto opened = stage::openAppFile(mp3.parent_path(), mp3.filename().string());
    if (!opened.file) return {};
    // Room for the whole of a word's recording, so the decoder runs to its end without a reader.
    constexpr std::size_t kRoom = 30 * DiskAudio::kRate;
    backend::Mp3Decoder decoder(std::make_shared<const stage::AppFile>(std::move(*opened.file)), 0, DiskAudio::kRate,
                                DiskAudio::kChannels, kRoom);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!decoder.complete() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (decoder.failed() || !decoder.complete()) return {};
    std::vector<float> samples(decoder.available() * DiskAudio::kChannels, 0.0f);
    decoder.addTo(samples.data(), 0, decoder.available());
    return samples;
}

std::optional<std::uint64_t> firstLoudFrame(const std::vector<float>& interleaved) {
    const auto at = firstLoud(interleaved.data(), interleaved.size());
    if (!at) return std::nullopt;
    return *at / DiskAudio::kChannels;
}

}  // namespace e2e
