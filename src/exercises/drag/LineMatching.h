// The line-matching page: the drag-and-drop page with a connector per item, a straight line on
// the item's own layer from its home position to where it stands, redrawn every frame for the
// item picked up last. Some pages carry word-sound buttons beside the exercise, which it never
// touches and which never touch it.
#pragma once

#include <cstddef>
#include <vector>

#include "controls/WordSoundButtons.h"
#include "exercises/drag/DragAndDrop.h"
#include "exercises/drag/LineCatalogue.h"
#include "stage/ClipRef.h"

namespace exercises {

class LineMatching : public DragAndDrop {
public:
    explicit LineMatching(const LinePage& row);

    // Frame 1: the word sounds' list and a silent word channel, then the drag page's data and `init`.
    void onFrame(int frame) override;

    // Wires the word-sound buttons, then sets up the items, each with a new `line` layer at
    // `lineDepth`.
    void init() override;
    // Pick-up: also points `lineSprite` at the item's layer and starts the redraw.
    void dragObj(stage::Event& e) override;
    // Drop: also brings the connector up to date at once, so that it reaches the item's new place
    // even when the next pick-up comes within the same frame.
    void dropObj(stage::Event& e) override;
    // The redraw, every frame from a pick-up until a wrong check.
    void drawLine(stage::Event& e);
    // The wrong branch: also stops the redraw.
    void checkPostions() override;
    // Try-again: also clears every connector.
    void playAgain(stage::Event& e) override;

    const LinePage& lineRow() const { return lineRow_; }
    // Whether the redraw runs.
    bool redrawing() const;

    // `line` of item n, index-aligned with `DragArr`.
    std::vector<stage::ClipRef> line;
    stage::ClipRef lineSprite;
    controls::WordSoundButtons wordButtons;

protected:
    // A wrong item at the check: also its connector cleared.
    void wrongItem(std::size_t n) override;

private:
    void clearLine(std::size_t n);

    const LinePage& lineRow_;
};

}  // namespace exercises
