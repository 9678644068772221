/*
 * Builds file contents as strings in memory and leaves writing them to the caller. The tone is
 * read from the test data folder, while the WAV and the noise are computed.
 */
#include "support/SampleFiles.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>

#include "support/Harness.h"

namespace support {

std::string toneCopies(int n) {
    std::ifstream in(testDataDir() / "tone.mp3", std::ios::binary);
    const std::string tone((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string out;
    out.reserve(tone.size() * static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) out += tone;
    return out;
}

std::string wavBytes() {
    std::string pcm;
    for (int i = 0; i < 44100; ++i) {
        // The sign flips every 50 samples, so a period is 100 samples, or 441 Hz at 44100 Hz.
        const std::int16_t v = (i / 50) % 2 ? 32000 : -32000;
        pcm += static_cast<char>(v & 0xff);
        pcm += static_cast<char>((v >> 8) & 0xff);
    }
    auto le32 = [](std::uint32_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 24)};
    };
    // One second of 16-bit mono is 88200 bytes, making the RIFF size 88236. The explicit lengths
    // of 4 keep the zero bytes that would otherwise end the literals.
    return "RIFF" + le32(static_cast<std::uint32_t>(36 + pcm.size())) + "WAVEfmt " + le32(16) +
           std::string("\x01\x00\x01\x00", 4) + le32(44100) + le32(88200) + std::string("\x02\x00\x10\x00", 4) +
           "data" + le32(static_cast<std::uint32_t>(pcm.size())) + pcm;
}

std::string noiseBytes(std::size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::string out(n, '\0');
    for (char& c : out) c = static_cast<char>(random() & 0xff);
    return out;
}

}  // namespace support
