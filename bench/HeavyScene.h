// A generated page heavier than any of the course's: about 120 panels with 120 labels, ten thick
// round-capped strokes and a dimmed subtree. Benchmarks draw it and load it.
#pragma once

#include <string>

#include "stage/Stage.h"

namespace bench {

// Builds the scene from code on the stage.
void buildHeavyScene(stage::Stage& stage);
// The same kind of scene as a module file's text, with `panels` panels.
std::string heavyModuleJson(int panels);

}  // namespace bench
