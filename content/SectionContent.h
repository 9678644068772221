// The modules shown inside the hosts: every unit's five sections, the stories and the dictionary
// book, all drawn below the hosts' tab strip.
#pragma once

#include <filesystem>

#include "ModuleWriter.h"

namespace content {

void writeSections(const std::filesystem::path& appDir, Recordings& recordings);

}  // namespace content
