// The demonstration module: a screen with shapes, text, a second frame, a tween and a button that
// plays a recording, which exercises the whole road from builder to loader to stage.
#pragma once

#include <filesystem>

#include "ModuleWriter.h"

namespace content {

void writeDemo(const std::filesystem::path& appDir, Recordings& recordings);

}  // namespace content
