// Binds the listening pages (story readers, posters, practice pages) to their modules' classes.
#pragma once

#include "stage/ClassRegistry.h"

namespace listening {

void registerListening(stage::ClassRegistry& classes);

// Each kind of page registers its own classes.
void registerStoryReaders(stage::ClassRegistry& classes);
void registerPosters(stage::ClassRegistry& classes);
void registerPracticePages(stage::ClassRegistry& classes);

}  // namespace listening
