// The category-sort page: ten items sorted onto twenty slots, ten for each of two categories. An
// item is right on any of the first `numOfChoose` slots of its own category; each check rebuilds
// the slots' free flags from what it found, and closing a popup only hides it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "exercises/drag/DragAndDrop.h"
#include "exercises/drag/DragNames.h"

namespace exercises {

class CategorySort : public DragAndDrop {
public:
    explicit CategorySort(const DragPage& row);

    void onFrame(int frame) override;
    void playAgain(stage::Event& e) override;

    std::uint32_t j = 0;
    int numOfChoose = 0;
    std::vector<int> dragQuestion;
    // The slots the latest check found holding a right item, one name per right item.
    std::vector<std::string> blankArray;

protected:
    std::vector<std::string> dropNames() const override;
    void judge() override;
};

}  // namespace exercises
