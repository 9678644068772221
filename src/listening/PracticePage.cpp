#include "listening/Listening.h"

namespace listening {

void registerPracticePages(stage::ClassRegistry&) {}

}  // namespace listening
