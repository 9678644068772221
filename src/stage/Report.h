// One line on standard error about a file the course could not use. Each line is written in one
// call, so that lines from decoding threads never interleave. Names taken from files are shown
// escaped and shortened (`shownName`), here and on screen.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace stage {

// Writes "english-course: <line>" and a newline. A standard error that is closed or that no one
// reads any more loses the line; the course goes on.
void reportProblem(std::string_view line);

// Names are shown in at most this many characters, escapes included, so that a message with two
// of them still fits the message panel; paths, which only standard error shows, in more.
inline constexpr std::size_t kShownNameChars = 40;
inline constexpr std::size_t kShownPathChars = 160;

// A name read from a file (a key, a class, a path) as messages show it, on standard error and on
// screen: control characters, the marks that reorder text, backslashes and bytes that are no
// UTF-8 written as escapes (`\e`, `\u202E`, `\\`, `\xFF`), and a long name cut before it shows
// more than `most` characters, with "…" and its full length in bytes.
std::string shownName(std::string_view name, std::size_t most = kShownNameChars);

}  // namespace stage
