// The single-choice pages of the activities, review and workbook modules, drawn from the same
// catalogue rows the pages run on.
#include "Sections.h"
#include "exercises/choice/ChoiceCatalogue.h"

namespace content {

int choicePageCount(int unit, std::string_view section) {
    return static_cast<int>(exercises::choicePagesOf(unit, section).size());
}

void writeChoicePages(ModuleFile&, Symbol&, int, std::string_view, Recordings&) {}

}  // namespace content
