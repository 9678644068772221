// The modules shown inside the hosts: every unit's five sections, the stories and the dictionary
// book, all drawn below the hosts' tab strip.
#pragma once

#include <filesystem>

#include "CourseSource.h"
#include "ModuleWriter.h"

namespace content {

void writeSections(const std::filesystem::path& appDir, const CourseSource& source, Recordings& recordings);

}  // namespace content
