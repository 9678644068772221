#include "exercises/choice/SingleChoice.h"

namespace exercises {

void registerChoicePages(stage::ClassRegistry&) {}

}  // namespace exercises
