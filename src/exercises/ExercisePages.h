// Binds every exercise page of the page plan to its module's class, each running its kind's
// engine on its catalogue row.
#pragma once

#include "stage/ClassRegistry.h"

namespace exercises {

void registerExercisePages(stage::ClassRegistry& classes);

}  // namespace exercises
