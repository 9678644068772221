// Pairs a unit's catalogue rows of one kind with the pages of the kind's content file, for the
// checks of every kind: each row must have its page and each page its row.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "CourseSource.h"

namespace content {

// Runs `fits` on each row and its page in the unit's "<kind>.json"; a row without a page and a
// page without a row ("no <what> page of this name ...") go to `problems`.
template <class Row, class Fits>
void checkKindPages(const UnitContent& unit, const std::string& kind, const std::string& what,
                    const std::vector<const Row*>& rows, Problems& problems, Fits fits) {
    const auto found = unit.pages.find(kind);
    const std::vector<PageContent> none;
    const std::vector<PageContent>& pages = found == unit.pages.end() ? none : found->second;
    const auto same = [](const PageContent& p, const Row& row) {
        return p.section == row.section && p.className == row.className;
    };
    for (const Row* row : rows) {
        const auto it = std::find_if(pages.begin(), pages.end(), [&](const PageContent& p) { return same(p, *row); });
        if (it == pages.end())
            problems.add(unit.folder + "/" + kind + ".json",
                         "page " + std::string(row->section) + "/" + std::string(row->className) + " is missing");
        else
            fits(*it, *row);
    }
    for (const PageContent& p : pages)
        if (std::none_of(rows.begin(), rows.end(), [&](const Row* row) { return same(p, *row); }))
            problems.add(p.where(), "no " + what + " page of this name stands in unit " + std::to_string(unit.unit) +
                                        "'s " + p.section + " module");
}

}  // namespace content
