// Binds the shell's screens to the class names of their modules.
#pragma once

#include "stage/ClassRegistry.h"

namespace shell {

void registerShell(stage::ClassRegistry& classes);

}  // namespace shell
