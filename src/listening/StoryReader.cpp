#include "listening/Listening.h"

namespace listening {

void registerStoryReaders(stage::ClassRegistry&) {}

}  // namespace listening
