// What a clip shows a learner, read from the display tree: the texts of its fields and the words
// of its pictures; and what the recordings list says each recording speaks.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "stage/Clip.h"

namespace support {

// The texts of the clip's visible fields and those of the clips inside it, in drawing order, one
// space between them.
std::string textsIn(const stage::Clip& clip);
// The words of the visible pictures in the clip and the clips inside it, one space between them
// (a picture's word is what stands in its place where the picture font lacks it).
std::string picturesIn(const stage::Clip& clip);

// The phrase of every recording of the course, by its path relative to the application folder,
// from the list the content builder writes.
std::map<std::string, std::string> recordingPhrases(const std::filesystem::path& appDir);

}  // namespace support
