// Bytes of files that tests put where the course expects recordings: copies of the test tone, a
// WAV file, noise.
#pragma once

#include <cstddef>
#include <string>

namespace support {

// The test tone (about 1 s, no encoder tag) `n` times over: one MP3 stream n times as long.
std::string toneCopies(int n);
// A WAV file of a loud square wave, as a publisher might rename it to .mp3.
std::string wavBytes();
// `n` random bytes, the same for the same seed.
std::string noiseBytes(std::size_t n, unsigned seed);

}  // namespace support
