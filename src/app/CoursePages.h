// Binds every class of the course to its module: the shell's screens, the listening pages and
// every exercise page. The program, the benchmarks and the tests all register through this.
#pragma once

#include "stage/ClassRegistry.h"

namespace app {

// Throws when one module and class name would be bound twice.
void registerCoursePages(stage::ClassRegistry& classes);

}  // namespace app
