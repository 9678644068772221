#include "exercises/choice/ChoiceCatalogue.h"

namespace exercises {

std::span<const ChoicePage> workbookPages() { return {}; }

}  // namespace exercises
