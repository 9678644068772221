// A small drag-and-drop page of the tests' own: items that follow the pointer from a press until
// the next release anywhere on the stage, two targets, a target lying half off the stage and a
// panel that covers one item.
#pragma once

#include <string>
#include <vector>

#include "stage/ClipRef.h"
#include "stage/Script.h"
#include "support/Harness.h"

namespace support {

// The page's code: a press on an item picks it up, the stage's next release drops it.
class DragPage final : public stage::Script {
public:
    void onFrame(int frame) override;

    stage::ClipRef currentObj;     // the item picked up last
    std::vector<std::string> log;  // "pick drag0", "drop drag0", in order

private:
    void pick(stage::Clip& item);
    void drop();
};

// The page loaded alone: items "drag0" to "drag2" (their artwork off their registration point),
// targets "drop0" and "drop1", "edge" (a target whose centre lies off the stage) and "cover", a
// panel above "drag2".
class DragFixture {
public:
    DragFixture();

    stage::Clip& at(const std::string& name) { return h.find("loader/" + name); }
    DragPage& page();

    TempAppDir app;
    Harness h;

private:
    stage::Loader* loader_ = nullptr;
};

}  // namespace support
