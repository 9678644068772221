// Length of an MP3 file read from its frame headers, so that the recording audio device knows how
// long a recording plays without decoding it.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "stage/AppFile.h"

namespace support {

// Milliseconds of audio in the file; empty when it holds no MPEG audio frame.
std::optional<double> mp3LengthMs(const std::filesystem::path& file);
std::optional<double> mp3LengthMs(const stage::AppFile& file);
std::optional<double> mp3LengthOfBytes(std::string_view bytes);

}  // namespace support
