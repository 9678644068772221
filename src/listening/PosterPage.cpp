#include "listening/Listening.h"

namespace listening {

void registerPosters(stage::ClassRegistry&) {}

}  // namespace listening
