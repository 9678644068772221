/*
 * Adds to the drag page a line from each item's home to where it stands. `init` gives every entry
 * of `DragArr` a layer in `line`, a pick-up points `lineSprite` at one of them and starts a
 * per-frame redraw, and `drawLine` follows `currentObj`. A wrong check ends the redraw; a right
 * one leaves it running.
 */
#include "exercises/drag/LineMatching.h"

#include "exercises/drag/Connector.h"
#include "stage/Stage.h"

namespace exercises {

namespace {

// The listener under this name is itself the record that the redraw runs; `redrawing` looks it up.
constexpr const char* kRedraw = "drawLine";

controls::WordSoundSettings lineWordSettings() {
    controls::WordSoundSettings s;
    s.pressScale = kLinePressScale;
    s.releaseScale = kLineReleaseScale;
    s.numberReading = controls::NumberReading::OneDigit;
    return s;
}

DragSettings lineDragSettings(const LinePage& row) {
    return {.items = row.items, .placedLook = false, .occupancy = row.occupancy};
}

}  // namespace

LineMatching::LineMatching(const LinePage& row)
    : DragAndDrop(row, lineDragSettings(row)), wordButtons(lineWordSettings()), lineRow_(row) {}

void LineMatching::onFrame(int frame) {
    if (frame != 1) return;
    wordButtons.resetWordSounds();
    wordButtons.soundArray.clear();
    if (const auto& w = lineRow_.wordSounds)
        wordButtons.soundArray = controls::numberedWordSounds(w->folder, w->firstFile, w->count);
    lineSprite.reset();
    line.clear();
    // The base calls the virtual `init`, which fills `line`, so the resets above have to come
    // first.
    DragAndDrop::onFrame(frame);
}

void LineMatching::init() {
    wordButtons.wireWordButtons(clip());
    DragAndDrop::init();
    // The layers of the run before (after a try-again) hold nothing any more; they go, so that
    // the block at `lineDepth` holds one layer per item however often the page is reset.
    for (const stage::ClipRef& old : line)
        if (const stage::ClipPtr layer = old.lock(); layer && layer->parent() == &clip()) clip().removeChild(*layer);
    line.clear();
    // Each insertion at the same index pushes the earlier layers up, so item 0's layer ends above
    // item 1's.
    for (std::size_t n = 0; n < DragArr.size(); ++n) line.emplace_back(*insertLineLayer(clip(), lineRow_.lineDepth));
}

void LineMatching::dragObj(stage::Event& e) {
    const int n = itemIndex(e.currentTarget);
    if (n < 0) return;
    // Sets `currentObj`, which `drawLine` reads together with `lineSprite`.
    DragAndDrop::dragObj(e);
    lineSprite = line[static_cast<std::size_t>(n)].get();
    listen(clip(), stage::EventType::EnterFrame, kRedraw, [this](stage::Event& ev) { drawLine(ev); });
}

void LineMatching::dropObj(stage::Event& e) {
    DragAndDrop::dropObj(e);
    // The item has already snapped or gone home; at home the segment has no length and the layer
    // ends up empty.
    if (redrawing()) drawLine(e);
}

void LineMatching::drawLine(stage::Event&) {
    stage::Clip* layer = lineSprite.get();
    stage::Clip* item = currentObj.get();
    const int n = itemIndex(item);
    if (!layer || n < 0) return;
    const DragItem& values = DragArr[static_cast<std::size_t>(n)];
    drawConnector(*layer, {values.xPos, values.yPos}, {item->x(), item->y()}, lineRow_.lineColor);
}

bool LineMatching::redrawing() const { return clip().hasListener(stage::EventType::EnterFrame, kRedraw); }

void LineMatching::clearLine(std::size_t n) {
    if (n < line.size())
        if (stage::Clip* layer = line[n].get()) clearConnector(*layer);
}

void LineMatching::wrongItem(std::size_t n) {
    DragAndDrop::wrongItem(n);
    clearLine(n);
}

void LineMatching::checkPostions() {
    DragAndDrop::checkPostions();
    unlisten(clip(), stage::EventType::EnterFrame, kRedraw);
}

void LineMatching::playAgain(stage::Event& e) {
    // Cleared before the base call, whose `init` removes these layers and empties `line`.
    for (std::size_t n = 0; n < line.size(); ++n) clearLine(n);
    DragAndDrop::playAgain(e);
}

}  // namespace exercises
