// One line on standard error about a file the course could not use. Each line is written in one
// call, so that lines from decoding threads never interleave.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace stage {

// Writes "english-course: <line>" and a newline. A standard error that is closed or that no one
// reads any more loses the line; the course goes on.
void reportProblem(std::string_view line);

// Names longer than this many characters are shortened where they are shown.
inline constexpr std::size_t kShownNameChars = 80;

// A name read from a file (a key, a class, a path) as messages show it, on standard error and on
// screen: control characters, the marks that reorder text, backslashes and bytes that are no
// UTF-8 written as escapes (`\e`, `\u202E`, `\\`, `\xFF`), and a long name cut after
// kShownNameChars characters with "…" and its full length in bytes.
std::string shownName(std::string_view name);

}  // namespace stage
