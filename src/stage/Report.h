// One line on standard error about a file the course could not use. Each line is written in one
// call, so that lines from decoding threads never interleave.
#pragma once

#include <string_view>

namespace stage {

// Writes "english-course: <line>" and a newline.
void reportProblem(std::string_view line);

}  // namespace stage
