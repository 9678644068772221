/*
 * Finds one module's rows in the list that holds its section and returns a view into that list,
 * ending at the first row of another module.
 */
#include "exercises/choice/ChoiceCatalogue.h"

#include <algorithm>

namespace exercises {

std::span<const ChoicePage> choicePagesOf(int unit, std::string_view section) {
    const std::span<const ChoicePage> all = section == "workbook" ? workbookPages() : activitiesReviewPages();
    const auto in = [&](const ChoicePage& p) { return p.unit == unit && p.section == section; };
    const auto first = std::find_if(all.begin(), all.end(), in);
    const auto last = std::find_if_not(first, all.end(), in);
    return {first, last};
}

}  // namespace exercises
