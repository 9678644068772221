/*
 * Calls the three registration functions in turn on the caller's class registry.
 */
#include "listening/Listening.h"

namespace listening {

void registerListening(stage::ClassRegistry& classes) {
    registerStoryReaders(classes);
    registerPosters(classes);
    registerPracticePages(classes);
}

}  // namespace listening
