/*
 * Turns pointer and keyboard input into events on clips. A move, press or release records the
 * point, brings the roll-over chain up to date and then bubbles its event from the clip that was
 * hit up to the root; a press also remembers its target, so that the release can tell a click.
 * Typed text goes to the focused input field, which a press or moveFocus chooses. Between calls
 * clips are held by weak pointers only, so one that dies drops out of the press, focus, drag and
 * chain.
 */
#include <algorithm>
#include <vector>

#include "stage/Module.h"
#include "stage/Stage.h"

namespace stage {

namespace {

// An input field that a click or the Tab key may focus: one the learner can select.
bool focusable(const Clip& c) {
    return c.text() && c.text()->input() && c.text()->selectable() && stillLoaded(c.module());
}

// Asked through the const accessor, which marks nothing changed.
bool isInputField(const Clip& c) { return c.text() && c.text()->input(); }

// Target first, root last. shared_from_this throws for a clip that no shared pointer holds, so
// each clip on the path must be held by one.
std::vector<ClipPtr> chainOf(Clip& target) {
    std::vector<ClipPtr> chain;
    for (Clip* c = &target; c; c = c->parent()) chain.push_back(c->shared_from_this());
    return chain;
}
}  // namespace

void Stage::dispatch(Clip& target, Event event) {
    event.target = &target;
    // Hold the whole path, so that handlers may take clips off the tree while the event bubbles.
    const auto chain = chainOf(target);
    for (const auto& c : chain) {
        event.currentTarget = c.get();
        c->notify(event);
        if (event.stopped) break;
    }
}

void Stage::updateRollOver(Point p) {
    Clip* target = hitTarget(p);
    const auto now = chainOf(*target);
    std::vector<ClipPtr> before;
    for (const auto& w : overChain_)
        if (auto c = w.lock()) before.push_back(c);
    auto in = [](const std::vector<ClipPtr>& list, const ClipPtr& c) {
        return std::find(list.begin(), list.end(), c) != list.end();
    };
    // Stored before anyone is told, so that a handler which leads back here compares with the new
    // chain and does not repeat these events.
    overChain_.clear();
    for (const auto& c : now) overChain_.push_back(c);
    // Each clip of `left` that is not in `kept` hears `type`: roll-outs first, then roll-overs.
    auto tell = [&](const auto& left, const auto& kept, EventType type) {
        for (const auto& c : left)
            if (!in(kept, c)) {
                Event e{type};
                e.target = e.currentTarget = c.get();
                e.stagePoint = p;
                c->notify(e);
            }
    };
    // Going from the chain {a, panel, stage} to {b, panel, stage}, only a hears the roll-out and
    // only b the roll-over.
    tell(before, now, EventType::RollOut);
    tell(now, before, EventType::RollOver);
}

void Stage::pointerMove(Point p) {
    pointer_ = p;
    if (auto c = drag_.clip.lock()) {
        const Point at = c->parent() ? c->parent()->globalToLocal(p).value_or(Point{c->x(), c->y()}) : p;
        double nx = at.x + drag_.offset.x, ny = at.y + drag_.offset.y;
        if (drag_.bounds) {
            // The limits apply to the clip's position, not its edges. std::clamp needs low <=
            // high, so the bounds must not have a negative width or height.
            nx = std::clamp(nx, drag_.bounds->x, drag_.bounds->right());
            ny = std::clamp(ny, drag_.bounds->y, drag_.bounds->bottom());
        }
        c->setPosition(nx, ny);
    }
    updateRollOver(p);
    Event e{EventType::Move};
    e.stagePoint = p;
    dispatch(*hitTarget(p), e);
}

void Stage::pointerDown(Point p) {
    pointer_ = p;
    updateRollOver(p);
    // Looked up after the roll-over events, whose handlers may have changed what lies under the
    // point.
    Clip* target = hitTarget(p);
    buttonDown_ = true;
    pressTarget_ = target->weak_from_this();
    if (focusable(*target)) setFocus(target);
    Event e{EventType::Press};
    e.stagePoint = p;
    dispatch(*target, e);
}

void Stage::pointerUp(Point p) { release(p, true); }

void Stage::pointerLost() {
    if (!buttonDown_ && !dragged()) return;
    release(pointer_, false);
    // release leaves the drag alone, so it is dropped here even when no handler called stopDrag.
    drag_ = {};
}

void Stage::release(Point p, bool mayClick) {
    pointer_ = p;
    buttonDown_ = false;
    updateRollOver(p);
    ClipPtr target = hitTarget(p)->shared_from_this();
    const ClipPtr pressed = pressTarget_.lock();
    pressTarget_.reset();
    Event e{EventType::Release};
    e.stagePoint = p;
    dispatch(*target, e);
    // The press must have hit this very clip: pressing one child and releasing on its sibling
    // clicks neither, nor their parent. A pressed clip that has died locks to null and matches
    // nothing.
    if (mayClick && pressed == target) {
        Event click{EventType::Click};
        click.stagePoint = p;
        dispatch(*target, click);
    }
}

void Stage::textInput(std::string_view utf8) {
    Clip* f = focus();
    if (f && isInputField(*f)) f->text()->type(utf8);
}

void Stage::backspace() {
    Clip* f = focus();
    if (f && isInputField(*f)) f->text()->backspace();
}

// A field whose module is unloaded counts as unfocused, even while focus_ still points at it.
Clip* Stage::focus() const {
    auto f = focus_.lock();
    return f && stillLoaded(f->module()) ? f.get() : nullptr;
}

void Stage::setFocus(Clip* field) {
    Clip* before = focus();
    if (field == before) return;
    // The caret leaves one field and shows in the other.
    if (before) before->touch();
    if (!field || !isInputField(*field)) {
        focus_.reset();
        return;
    }
    field->touch();
    // Set before the event goes out, so that a FocusIn handler already finds the field through
    // focus().
    focus_ = field->weak_from_this();
    Event e{EventType::FocusIn};
    dispatch(*field, e);
}

void Stage::moveFocus(bool forward) {
    std::vector<Clip*> fields;
    const auto collect = [&](const auto& self, Clip& c) -> void {
        if (!c.visible()) return;
        if (focusable(c)) fields.push_back(&c);
        for (const auto& k : c.children()) self(self, *k);
    };
    collect(collect, *this);
    if (fields.empty()) return;
    const auto at = std::find(fields.begin(), fields.end(), focus());
    // Stepping back adds size - 1, which keeps the unsigned index from wrapping below zero: with 3
    // fields, back from 0 gives (0 + 2) % 3 = 2.
    std::size_t next = 0;
    if (at == fields.end())
        next = forward ? 0 : fields.size() - 1;
    else
        next = (static_cast<std::size_t>(at - fields.begin()) + (forward ? 1 : fields.size() - 1)) % fields.size();
    setFocus(fields[next]);
}

Clip* Stage::dragged() const { return drag_.clip.lock().get(); }

void Stage::startDrag(Clip& clip, std::optional<Rect> bounds) {
    const Point at = clip.parent() ? clip.parent()->globalToLocal(pointer_).value_or(Point{}) : pointer_;
    drag_.clip = clip.weak_from_this();
    // A clip at x = 100 grabbed at 130 gets the offset -30; moving the pointer to 150 puts it at
    // 120, so it doesn't jump to the pointer.
    drag_.offset = {clip.x() - at.x, clip.y() - at.y};
    drag_.bounds = bounds;
}

void Stage::stopDrag(Clip& clip) {
    if (drag_.clip.lock().get() == &clip) drag_ = {};
}

}  // namespace stage
