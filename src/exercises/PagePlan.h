// Which exercise page stands on which navigator frame of which section module: one table that
// the page registration, the content builder and the tests read. It is gathered from the
// catalogues of every kind of the table of kinds, so a page's row is the one place its data lives.
#pragma once

#include <span>
#include <string_view>

#include "exercises/PageKinds.h"

namespace exercises {

// Its row's key, and where it stands.
struct PlannedPage : PageKey {
    int frame = 0;  // the navigator frame it stands on, 1 first
    PageRow row;
};

// Every exercise page, by unit, then section in tab order, then frame.
std::span<const PlannedPage> pagePlan();
// The pages of one module in frame order; empty for a module with none.
std::span<const PlannedPage> pagesOf(int unit, std::string_view section);
// The planned page of a catalogue row, or null when the row is not in the plan.
const PlannedPage* plannedPageOf(const PageRow& row);

}  // namespace exercises
