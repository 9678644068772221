// Registers the single-choice pages of every module under their module paths and class names.
#pragma once

#include "stage/ClassRegistry.h"

namespace exercises {

void registerChoicePages(stage::ClassRegistry& classes);

}  // namespace exercises
