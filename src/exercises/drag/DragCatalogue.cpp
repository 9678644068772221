/*
 * Holds the drag-and-drop pages as a table built at compile time and hands out views of it. A row
 * starts as a plain placement row, and where a page departs from that, a small wrapper takes the
 * row and returns it with one setting changed. Lookups by module return a slice of the same table
 * rather than a copy, which works only while the rows of a module stand next to each other.
 */
#include "exercises/drag/DragCatalogue.h"

#include <algorithm>
#include <array>

#include "exercises/common/CatalogueSections.h"

namespace exercises {

namespace {

using namespace catalogue;

// Rows written short: a plain placement page.
constexpr auto& page = placementPage;

// Takes the row by value and returns the changed copy, so the wrappers can be nested around a
// `page` call and still be evaluated at compile time.
constexpr DragPage withWrongAt(DragPage p, PopupPos wrongPos) {
    p.wrongPos = wrongPos;
    return p;
}

constexpr DragPage withPlacedLook(DragPage p) {
    p.placedLook = true;
    return p;
}

constexpr DragPage namedCheckAnswer(DragPage p) {
    p.handlers = DragHandlers::CheckAnswer;
    return p;
}

constexpr DragPage sortedByCategory(DragPage p) {
    p.categorySort = true;
    return p;
}

// Values for the last argument of `page`, `lockCheckBtn`.
constexpr bool yes = true;
constexpr bool no = false;

// Class names recur: "exe_a_10" stands under `kRev` in units 3, 4, 5, 6 and 9, so a row is
// identified only by unit, module and class name together.
constexpr std::array kPages{
    // unit 1
    page(1, kAct, "exe_b_23", 4, {-14.9, -15.5}, yes),
    page(1, kWb, "exe_f_22", 4, {-15, -33}, no),
    page(1, kWb, "exe_j_28", 6, {-14.5, -33}, no),
    withWrongAt(page(1, kWb, "exe_phonics_a_37", 10, {-14.5, -100}, no), {-13.9, -99.95}),
    // unit 2
    page(2, kAct, "exe_a1_9", 2, {-13.9, -99.95}, no),
    page(2, kAct, "exe_b_26", 4, {-14.55, -16.45}, no),
    page(2, kWb, "exe_b_19", 4, {-15, -16}, no),
    page(2, kWb, "exe_d_25", 4, {-13.85, -23.6}, no),
    // unit 3
    page(3, kRev, "exe_a_10", 6, {-14.05, -100}, yes),
    page(3, kRev, "exe_c_22", 3, {-17.35, -3.45}, yes),
    // unit 4
    withPlacedLook(page(4, kAct, "exe_a2_20", 4, {-16.9, -4}, no)),
    page(4, kRev, "exe_a_10", 8, {-14.05, -100.25}, no),
    page(4, kWb, "exe_a2_9", 4, {-16.15, -3.9}, no),
    page(4, kWb, "exe_bcopy3_50", 12, {-15, -16}, no),
    page(4, kWb, "exe_dcopy_46", 2, {-13.85, -23.6}, no),
    page(4, kWb, "exe_j_32", 12, {-14.5, -33}, no),
    // unit 5
    namedCheckAnswer(page(5, kAct, "exe_d_35", 4, {-14.5, -22.7}, no)),
    page(5, kRev, "exe_a_10", 6, {-14.4, -100.45}, yes),
    page(5, kRev, "exe_c_22", 6, {-17.4, -3.45}, yes),
    page(5, kWb, "exe_b_15", 8, {-14.9, -15.45}, yes),
    page(5, kWb, "exe_d_25", 5, {-14.3, -22.7}, yes),
    // unit 6
    page(6, kRev, "exe_a_10", 3, {-14.5, -100}, no),
    page(6, kWb, "exe_a2_9", 6, {-17, -3}, no),
    page(6, kWb, "exe_b_21", 4, {-15, -16}, no),
    // unit 7
    page(7, kAct, "exe_a2copy2_28", 4, {-17.05, -3.5}, no),
    page(7, kAct, "exe_a2copy3_34", 5, {-17.2, -3.2}, no),
    page(7, kWb, "exe_a2_9", 3, {-17.85, -3.9}, no),
    page(7, kWb, "exe_bcopy2_24", 5, {-15.75, -15.9}, no),
    page(7, kWb, "exe_d_20", 3, {-13.85, -23.6}, no),
    // unit 9
    page(9, kRev, "exe_a_10", 3, {-15, -100}, no),
    page(9, kRev, "exe_dcopy3_58", 6, {-15, -15}, no),
    page(9, kWb, "exe_a2_9", 4, {-17, -3}, no),
    // unit 10
    sortedByCategory(page(10, kRev, "exe_dcopy4_16", 10, {-15.7, -15.95}, yes)),
    page(10, kWb, "exe_a2_9", 4, {-17.85, -3.9}, no),
    page(10, kWb, "exe_phonics_acopy2_51", 4, {-14.05, -100}, no),
};

}  // namespace

std::span<const DragPage> dragPages() { return kPages; }

// Finds the first matching row, then the first row after it that no longer matches. For unit 3 and
// `kRev` the slice is "exe_a_10" and "exe_c_22". A row put elsewhere in the table, away from its
// module, would be left out. With no match both searches stop at the end of the table and the span
// is empty.
std::span<const DragPage> dragPagesOf(int unit, std::string_view section) {
    const auto in = [&](const DragPage& p) { return p.unit == unit && p.section == section; };
    const auto first = std::find_if(kPages.begin(), kPages.end(), in);
    const auto last = std::find_if_not(first, kPages.end(), in);
    return {first, last};
}

}  // namespace exercises
