#include "exercises/choice/ChoiceCatalogue.h"

namespace exercises {

std::span<const ChoicePage> activitiesReviewPages() { return {}; }

}  // namespace exercises
