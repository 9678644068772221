/*
 * Gathers the rows of every kind into one list on first use, sorts it and numbers the frames; the
 * lookups then scan that list. pagesOf relies on the sort to keep a module's pages side by side.
 */
#include "exercises/PagePlan.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

#include "course/ModuleTree.h"

namespace exercises {

namespace {

// The index in kSections, so "review" is 3; a name not listed there gives 5 and sorts last.
std::size_t sectionOrder(std::string_view section) {
    const auto& s = course::kSections;
    return static_cast<std::size_t>(std::find(s.begin(), s.end(), section) - s.begin());
}

// A module's pages stand in the order of their class names, which follow the lettering of the
// exercises ("exe_a_10" before "exe_b_23").
std::vector<PlannedPage> makePlan() {
    std::vector<PlannedPage> plan;
    forEachKind([&](const auto& kind) {
        kind.forEachRow([&](const auto& row) { plan.push_back({row, 0, PageRow{&row}}); });
    });
    std::stable_sort(plan.begin(), plan.end(), [](const PlannedPage& a, const PlannedPage& b) {
        if (a.unit != b.unit) return a.unit < b.unit;
        if (a.section != b.section) return sectionOrder(a.section) < sectionOrder(b.section);
        return a.className < b.className;
    });
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const bool sameModule = i > 0 && plan[i - 1].unit == plan[i].unit && plan[i - 1].section == plan[i].section;
        // Counts up within a module and restarts at 1 when the unit or section changes, so it
        // needs the sorted order.
        plan[i].frame = sameModule ? plan[i - 1].frame + 1 : 1;
    }
    return plan;
}

}  // namespace

std::span<const PlannedPage> pagePlan() {
    // Built once and never changed, so spans and pointers into it stay valid.
    static const std::vector<PlannedPage> plan = makePlan();
    return plan;
}

std::span<const PlannedPage> pagesOf(int unit, std::string_view section) {
    const std::span<const PlannedPage> all = pagePlan();
    const auto in = [&](const PlannedPage& p) { return p.unit == unit && p.section == section; };
    const auto first = std::find_if(all.begin(), all.end(), in);
    const auto last = std::find_if_not(first, all.end(), in);
    return {first, last};
}

const PlannedPage* plannedPageOf(const PageRow& row) {
    const std::span<const PlannedPage> all = pagePlan();
    // Equal only for the same kind and the same row address; a copy of a row is not found.
    const auto it = std::find_if(all.begin(), all.end(), [&](const PlannedPage& p) { return p.row == row; });
    return it == all.end() ? nullptr : &*it;
}

}  // namespace exercises
