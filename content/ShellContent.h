// The shell's own modules: the preloader, the intro, the unit menu, and the three hosts that
// show a unit's sections, the stories and the dictionary under a strip of tabs.
#pragma once

#include <filesystem>

#include "CourseSource.h"

namespace content {

void writeShell(const std::filesystem::path& appDir, const CourseSource& source);

}  // namespace content
