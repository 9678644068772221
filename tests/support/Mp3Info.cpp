/*
 * Works out how long an MP3 plays by adding up the durations of its frames, without decoding any
 * sound. Both file overloads read the whole content into memory and pass it to the byte parser,
 * which skips a leading tag and then hops from header to header. An unreadable file and one
 * without a usable first frame both give an empty result.
 */
#include "support/Mp3Info.h"

#include <array>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace support {

std::optional<double> mp3LengthMs(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return mp3LengthOfBytes(bytes);
}

std::optional<double> mp3LengthMs(const stage::AppFile& file) {
    std::string bytes(static_cast<std::size_t>(file.size), '\0');
    const auto got = file.readAt(bytes.data(), bytes.size(), 0);
    if (!got) return std::nullopt;
    // A short read would otherwise leave zero filler behind the real data.
    bytes.resize(*got);
    return mp3LengthOfBytes(bytes);
}

std::optional<double> mp3LengthOfBytes(std::string_view bytes) {
    // Unsigned copies matter where char is signed: there a 0xff byte would compare as -1 and no
    // sync would match.
    const std::vector<unsigned char> b(bytes.begin(), bytes.end());
    std::size_t i = 0;
    // Skip an ID3v2 tag: "ID3", version, flags, then a 28-bit size in four 7-bit bytes.
    if (b.size() >= 10 && b[0] == 'I' && b[1] == 'D' && b[2] == '3')
        i = 10 + ((b[6] & 0x7f) << 21 | (b[7] & 0x7f) << 14 | (b[8] & 0x7f) << 7 | (b[9] & 0x7f));

    static constexpr std::array<int, 16> kBitrateV1 = {0,   32,  40,  48,  56,  64,  80,  96,
                                                       112, 128, 160, 192, 224, 256, 320, 0};
    static constexpr std::array<int, 16> kBitrateV2 = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
    static constexpr std::array<int, 4> kRateV1 = {44100, 48000, 32000, 0};

    double ms = 0;
    int frames = 0;
    while (i + 4 <= b.size()) {
        // There is no search for a later sync, so the sum ends at the first bytes that are not a
        // frame header, such as a trailing tag.
        if (b[i] != 0xff || (b[i + 1] & 0xe0) != 0xe0) break;
        const int version = (b[i + 1] >> 3) & 3;  // 3: MPEG 1, 2: MPEG 2, 0: MPEG 2.5
        const int layer = (b[i + 1] >> 1) & 3;    // 1: layer III
        const int bitrateIndex = b[i + 2] >> 4;
        const int rateIndex = (b[i + 2] >> 2) & 3;
        const int padding = (b[i + 2] >> 1) & 1;
        if (version == 1 || layer != 1 || rateIndex == 3) break;
        const bool v1 = version == 3;
        const int bitrate = (v1 ? kBitrateV1 : kBitrateV2)[bitrateIndex] * 1000;
        const int rate = kRateV1[rateIndex] / (v1 ? 1 : version == 2 ? 2 : 4);
        if (bitrate == 0 || rate == 0) break;
        const int samples = v1 ? 1152 : 576;
        // At 128 kbit/s and 44100 Hz, 144 * 128000 / 44100 gives 417 bytes, or 418 with padding,
        // and the frame adds about 26.12 ms.
        const std::size_t length = static_cast<std::size_t>(samples / 8 * bitrate / rate + padding);
        if (length < 4) break;
        ms += 1000.0 * samples / rate;
        ++frames;
        i += length;
    }
    if (frames == 0) return std::nullopt;
    return ms;
}

}  // namespace support
