// The practice pages: placed word buttons that silence every sound and play their word on a
// press. Every page is the same code with its own row of the practice table.
#pragma once

#include "exercises/common/WordSoundButtons.h"
#include "listening/PracticeTable.h"
#include "stage/Script.h"

namespace listening {

class PracticePage : public stage::Script, public exercises::WordSoundButtons {
public:
    explicit PracticePage(const PracticeRow& row);

    // Frame 1, each time the navigator shows the page: its list, no channel yet, then `init`.
    void onFrame(int frame) override;
    void init();

    const PracticeRow& row() const { return row_; }

private:
    const PracticeRow& row_;
};

// One class per class name of the practice modules; a module's row gives the data.
class practice1_6 final : public PracticePage {
    using PracticePage::PracticePage;
};
class practice2_14 final : public PracticePage {
    using PracticePage::PracticePage;
};
class practice2_17 final : public PracticePage {
    using PracticePage::PracticePage;
};
class practice2_19 final : public PracticePage {
    using PracticePage::PracticePage;
};
class practice2_20 final : public PracticePage {
    using PracticePage::PracticePage;
};
class practice2_21 final : public PracticePage {
    using PracticePage::PracticePage;
};
class practice2_23 final : public PracticePage {
    using PracticePage::PracticePage;
};
class practice2_24 final : public PracticePage {
    using PracticePage::PracticePage;
};
class practice2_30 final : public PracticePage {
    using PracticePage::PracticePage;
};

}  // namespace listening
