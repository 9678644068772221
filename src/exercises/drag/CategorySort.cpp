#include "exercises/drag/CategorySort.h"

#include <algorithm>

namespace exercises {

namespace {

KindSettings categorySortKind() {
    return {.names = {.check = "checkWords",
                      .closeGood = "removegood",
                      .closeWrong = "removefeedBack",
                      .tryAgain = "playAgain"},
            .closeGood = PopupClose::Hide,
            .closeWrong = PopupClose::Hide};
}

DragSettings categorySortSettings() {
    // The item count comes from the category table, not from the page's row.
    return {.items = static_cast<int>(kDragQuestion.size()), .placedLook = false, .occupancy = true};
}

}  // namespace

CategorySort::CategorySort(const DragPage& row) : DragAndDrop(row, categorySortKind(), categorySortSettings()) {}

void CategorySort::onFrame(int frame) {
    if (frame != 1) return;
    numOfChoose = kNumOfChoose;
    dragQuestion.assign(kDragQuestion.begin(), kDragQuestion.end());
    blankArray.clear();
    j = 0;
    DragAndDrop::onFrame(frame);
}

// This order fixes the indexes in `DropArr`: category 1, slot 3 is entry 13.
std::vector<std::string> CategorySort::dropNames() const {
    std::vector<std::string> names;
    for (int c = 0; c < kCategories; ++c)
        for (int s = 0; s < kSlotsPerCategory; ++s) names.push_back(slotName(c, s));
    return names;
}

void CategorySort::judge() {
    blankArray.clear();
    for (i = 0; i < DragArr.size(); ++i) {
        stage::Clip* item = DragArr[i].clip.get();
        const int category = i < dragQuestion.size() ? dragQuestion[i] : -1;
        bool right = false;
        // Item 2 has category 1, so it is tried against "ch10" to "ch16"; overlapping only "ch18"
        // counts as wrong.
        for (j = 0; item && !right && static_cast<int>(j) < numOfChoose; ++j) {
            const std::string name = slotName(category, static_cast<int>(j));
            const stage::Clip* slot = clip().child(name);
            if (!slot || !item->overlaps(*slot)) continue;
            blankArray.push_back(name);
            right = true;
        }
        if (right) continue;
        // `sendHome` leaves the free flags alone; the loop below sets them.
        sendHome(i);
        flagDrag = false;
    }
    // The free flags follow what the check found: taken exactly where a right item was recorded.
    for (std::size_t n = 0; n < DropArr.size(); ++n) {
        const stage::Clip* slot = DropArr[n].clip.get();
        const bool recorded = slot && std::find(blankArray.begin(), blankArray.end(), slot->name()) != blankArray.end();
        setFree(static_cast<int>(n), !recorded);
    }
}

void CategorySort::playAgain(stage::Event& e) {
    blankArray.clear();
    DragAndDrop::playAgain(e);
}

}  // namespace exercises
