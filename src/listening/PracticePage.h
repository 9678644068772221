// The practice pages: placed word buttons that silence every sound and play their word on a
// press. Every page is the same code with its own row of the practice table.
#pragma once

#include "controls/WordSoundButtons.h"
#include "listening/PracticeTable.h"
#include "stage/Script.h"

namespace listening {

class PracticePage : public stage::Script {
public:
    explicit PracticePage(const PracticeRow& row);

    // Frame 1, each time the navigator shows the page: its list, no channel yet, then `init`.
    void onFrame(int frame) override;
    void init();

    const PracticeRow& row() const { return row_; }

    controls::WordSoundButtons wordButtons;

private:
    const PracticeRow& row_;
};

}  // namespace listening
