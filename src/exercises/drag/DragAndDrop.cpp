/*
 * Runs a drag-and-drop page from its catalogue row. Frame 1 rebuilds `DragArr` and `DropArr`, and
 * `init` records home positions and wires the presses. A press leads to `dragObj`, which waits on
 * the stage for the release; `dropObj` then snaps the item to a free target or sends it home. The
 * check goes by overlap, not by the stored links, and ends in the wrong popup or in the locked
 * done state, which `playAgain` leaves through `init`. Links live in `DragItem::dropObj` and
 * occupancy in `Balnk`, so a change of one usually needs the other.
 */
#include "exercises/drag/DragAndDrop.h"

#include <algorithm>

#include "stage/Stage.h"

namespace exercises {

namespace {

KindSettings dragKind(const DragPage& row) {
    const bool answer = row.handlers == DragHandlers::CheckAnswer;
    return {.names = {.check = answer ? "checkAnswer" : "checkWords",
                      .closeGood = "removegood",
                      .closeWrong = answer ? "removeFeedback" : "removefeedBack",
                      .tryAgain = "playAgain"}};
}

DragSettings dragSettingsOf(const DragPage& row) {
    return {.items = row.items, .placedLook = row.placedLook, .occupancy = true};
}

// `dropObj` removes the release listener by this name, so adding and removing must use the same
// one.
constexpr const char* kDropHandler = "dropObj";

}  // namespace

DragAndDrop::DragAndDrop(const DragPage& row) : DragAndDrop(row, dragKind(row), dragSettingsOf(row)) {}

DragAndDrop::DragAndDrop(const DragPage& row, DragSettings drag) : DragAndDrop(row, dragKind(row), drag) {}

// The row is kept by reference and has to outlive the page.
DragAndDrop::DragAndDrop(const DragPage& row, KindSettings kind, DragSettings drag)
    : ExercisePage(row, std::move(kind)), row_(row), drag_(drag) {}

void DragAndDrop::onFrame(int frame) {
    if (frame != 1) return;
    clip().stop();
    i = 0;
    startExercise();
    DragArr.clear();
    for (std::size_t n = 0; n < static_cast<std::size_t>(drag_.items); ++n) {
        DragItem item;
        item.clip = clip().child(dragName(n));
        // A two-frame item starts on its home look rather than playing its frames.
        if (stage::Clip* c = item.clip.get()) showLook(*c, false);
        // Added even when the clip is missing, so that `DragArr[n]` stays item n and the pairing
        // in `judge` holds.
        DragArr.push_back(std::move(item));
    }
    DropArr.clear();
    // The names come from a virtual hook, so the number of targets may differ from the number of
    // items.
    for (const std::string& name : dropNames()) DropArr.push_back({clip().child(name), true});
    currentObj.reset();
    flag = false;
    flagDrag = false;
    // Comes last because it walks both lists; being virtual, it runs the derived page's setup too.
    init();
}

std::vector<std::string> DragAndDrop::dropNames() const {
    std::vector<std::string> names;
    for (std::size_t n = 0; n < static_cast<std::size_t>(drag_.items); ++n) names.push_back(dropName(n));
    return names;
}

void DragAndDrop::init() {
    for (i = 0; i < DragArr.size(); ++i) {
        DragItem& item = DragArr[i];
        stage::Clip* c = item.clip.get();
        if (!c) continue;
        item.xPos = c->x();
        item.yPos = c->y();
        listen(*c, stage::EventType::Press, "dragObj", [this](stage::Event& e) { dragObj(e); });
        c->makeButton();
    }
    // Goes over the targets rather than the items, so targets beyond the item count are freed as
    // well.
    for (std::size_t n = 0; n < DropArr.size(); ++n) setFree(static_cast<int>(n), true);
}

int DragAndDrop::itemIndex(const stage::Clip* item) const {
    if (!item) return -1;
    for (std::size_t n = 0; n < DragArr.size(); ++n)
        if (DragArr[n].clip.get() == item) return static_cast<int>(n);
    return -1;
}

int DragAndDrop::targetIndex(const stage::Clip* target) const {
    if (!target) return -1;
    for (std::size_t n = 0; n < DropArr.size(); ++n)
        if (DropArr[n].clip.get() == target) return static_cast<int>(n);
    return -1;
}

void DragAndDrop::setFree(int target, bool free) {
    // An index of -1 is ignored, which lets callers pass the result of `targetIndex` unchecked.
    if (!drag_.occupancy || target < 0 || static_cast<std::size_t>(target) >= DropArr.size()) return;
    DropArr[static_cast<std::size_t>(target)].Balnk = free;
}

bool DragAndDrop::isFree(std::size_t target) const { return !drag_.occupancy || DropArr[target].Balnk; }

void DragAndDrop::showLook(stage::Clip& item, bool placed) const {
    if (drag_.placedLook) item.gotoAndStop(placed ? 2 : 1);
}

void DragAndDrop::dragObj(stage::Event& e) {
    const int n = itemIndex(e.currentTarget);
    if (n < 0) return;
    stage::Clip& item = *e.currentTarget;
    currentObj = item;
    stopSoundsAt(StopMoment::Answer, nullptr);
    armCheck([this](stage::Event& ev) { checkWords(ev); });
    item.startDrag();
    listen(stage(), stage::EventType::Release, kDropHandler, [this](stage::Event& ev) { dropObj(ev); });
    // The target it sat on is free while it is held; the link stays until the drop decides.
    setFree(targetIndex(DragArr[static_cast<std::size_t>(n)].dropObj.get()), true);
    showLook(item, false);
}

void DragAndDrop::dropObj(stage::Event&) {
    // Removed before the early return below, so the listener goes even if the held clip was
    // destroyed and `currentObj` reads as none.
    unlisten(stage(), stage::EventType::Release, kDropHandler);
    stage::Clip* item = currentObj.get();
    const int n = itemIndex(item);
    if (n < 0) return;
    item->stopDrag();
    DragItem& values = DragArr[static_cast<std::size_t>(n)];
    flag = false;
    int snapped = -1;
    // Every target is tried in order, against the item where the last snap put it.
    for (i = 0; i < DropArr.size(); ++i) {
        stage::Clip* target = DropArr[i].clip.get();
        if (!target || !isFree(i) || !item->overlaps(*target)) continue;
        // Frees the target of the previous snap. If the item meets drop0, snaps there and then
        // overlaps a free drop1, drop0 is freed and the item ends on drop1. On the first snap
        // `snapped` is -1 and nothing is freed.
        setFree(snapped, true);
        setFree(static_cast<int>(i), false);
        item->setPosition(target->x(), target->y());
        showLook(*item, true);
        flag = true;
        values.dropObj = target;
        snapped = static_cast<int>(i);
    }
    if (flag) return;
    item->setPosition(values.xPos, values.yPos);
    // On a miss the link that `dragObj` left in place is still set; it is used once more here and
    // then cleared.
    setFree(targetIndex(values.dropObj.get()), true);
    values.dropObj.reset();
}

// Leaves `Balnk` alone; the callers free the target themselves.
void DragAndDrop::sendHome(std::size_t n) {
    DragItem& item = DragArr[n];
    if (stage::Clip* c = item.clip.get()) {
        c->setPosition(item.xPos, item.yPos);
        showLook(*c, false);
    }
    item.dropObj.reset();
}

void DragAndDrop::checkWords(stage::Event&) {
    if (popupOpen()) return;
    stopSoundsAt(StopMoment::Check, nullptr);
    // Starts true and is only ever cleared by the judgement, so one wrong item is enough to fail
    // the check.
    flagDrag = true;
    judge();
    if (!flagDrag)
        checkPostions();
    else
        enterDone();
}

void DragAndDrop::judge() {
    for (i = 0; i < DragArr.size(); ++i) {
        stage::Clip* item = DragArr[i].clip.get();
        // An item with no target of its own index counts as wrong.
        stage::Clip* target = i < DropArr.size() ? DropArr[i].clip.get() : nullptr;
        if (item && target && item->overlaps(*target)) continue;
        wrongItem(i);
        flagDrag = false;
    }
}

void DragAndDrop::wrongItem(std::size_t n) {
    sendHome(n);
    // Frees target n, not the one the item sat on. With drag2 on drop0, item 2 frees drop2, and
    // drop0 is freed when item 0 is found wrong.
    setFree(static_cast<int>(n), true);
}

void DragAndDrop::checkPostions() {
    showWrong([this](stage::Event& ev) { removefeedBack(ev); });
}

void DragAndDrop::enterDone() {
    showGood([this](stage::Event& ev) { removegood(ev); });
    armAgain([this](stage::Event& ev) { playAgain(ev); });
    for (DragItem& item : DragArr)
        if (stage::Clip* c = item.clip.get()) c->setMouseEnabled(false);
}

void DragAndDrop::removefeedBack(stage::Event&) { closeWrong(); }

void DragAndDrop::removegood(stage::Event&) { closeGood(); }

void DragAndDrop::playAgain(stage::Event&) {
    stopSoundsAt(StopMoment::TryAgain, nullptr);
    disarmAgain();
    disarmCheck();
    for (i = 0; i < DragArr.size(); ++i) {
        sendHome(i);
        setFree(static_cast<int>(i), true);
        if (stage::Clip* c = DragArr[i].clip.get()) c->setMouseEnabled(true);
    }
    resetAttempts();
    // Must follow the loop: `init` reads the home positions from where the clips stand now, so an
    // item still on a target would take that place as its home.
    init();
}

}  // namespace exercises
