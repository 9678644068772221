// The placement engine of every drag-and-drop page: items picked up with the pointer, dropped
// onto free targets along the snap chain or sent home, checked by the overlap of item n with
// target n, and reset by try-again. Pages differ by their catalogue row; pages that build on the
// drag model (category sort, line matching) override its hooks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "exercises/common/ExercisePage.h"
#include "exercises/drag/DragCatalogue.h"
#include "exercises/drag/DragNames.h"
#include "stage/ClipRef.h"

namespace exercises {

// What the engine keeps with a drag item.
struct DragItem {
    stage::ClipRef clip;
    double xPos = 0, yPos = 0;  // home: where the item stood, in page coordinates, when `init` last ran
    stage::ClipRef dropObj;     // the target it sits on, or none
};

// What the engine keeps with a drop target.
struct DropTarget {
    stage::ClipRef clip;
    bool Balnk = true;  // free
};

// How a page runs the drag model beyond its row.
struct DragSettings {
    int items = 0;
    bool placedLook = false;
    // A target takes one item at a time (`Balnk`); without it targets carry no state and take any
    // number of items.
    bool occupancy = true;
};

class DragAndDrop : public ExercisePage {
public:
    explicit DragAndDrop(const DragPage& row);

    // Frame 1, each time the page clip is made: the page's data, then `init`.
    void onFrame(int frame) override;

    virtual void init();
    // Pick-up: a press on an item.
    virtual void dragObj(stage::Event& e);
    // Drop: the next release anywhere on the stage after a pick-up.
    virtual void dropObj(stage::Event& e);
    // The check, under the name the row gives it.
    void checkWords(stage::Event& e);
    void checkAnswer(stage::Event& e) { checkWords(e); }
    virtual void checkPostions();
    void removefeedBack(stage::Event& e);
    void removeFeedback(stage::Event& e) { removefeedBack(e); }
    void removegood(stage::Event& e);
    virtual void playAgain(stage::Event& e);

    const DragPage& row() const { return row_; }
    const DragSettings& dragSettings() const { return drag_; }

    // The index of an item or target clip in `DragArr` / `DropArr`, or -1.
    int itemIndex(const stage::Clip* item) const;
    int targetIndex(const stage::Clip* target) const;

    std::uint32_t i = 0;
    stage::ClipRef currentObj;
    std::vector<DragItem> DragArr;
    std::vector<DropTarget> DropArr;
    bool flag = false;
    bool flagDrag = false;

protected:
    DragAndDrop(const DragPage& row, KindSettings kind, DragSettings drag);
    // The row's own handler names, with drag settings of the kind's own (line matching's occupancy).
    DragAndDrop(const DragPage& row, DragSettings drag);

    // The names of the drop targets in `DropArr` order.
    virtual std::vector<std::string> dropNames() const;
    // The check's judgement of every item: clears `flagDrag` and undoes what is wrong.
    virtual void judge();
    // A wrong item at the check: home, its own target free.
    virtual void wrongItem(std::size_t n);
    // The done state: `Good`, the check inert, try-again armed, every item locked.
    void enterDone();

    // Item n back at its home position with its home look and no link.
    void sendHome(std::size_t n);
    void setFree(int target, bool free);
    bool isFree(std::size_t target) const;
    // Shows the home look (frame 1) or the placed look (frame 2) on pages that have one.
    void showLook(stage::Clip& item, bool placed) const;

private:
    const DragPage& row_;
    const DragSettings drag_;
};

}  // namespace exercises
