/*
 * Finds clips at a stage point by walking the tree with the accumulated transform and taking the
 * point back into clip coordinates. hitTarget() searches later children first for the clip that
 * takes the mouse, and cursorAt() climbs from that clip through its parents. clipsUnderPoint()
 * instead collects the visible clips with artwork there, whatever their mouse settings.
 */
#include <algorithm>
#include <vector>

#include "stage/Stage.h"

namespace stage {

namespace {

struct Hit {
    Clip* target = nullptr;
    bool covered = false;  // artwork of the clip asking was hit
};

// Whether a point, in the clip's coordinates, lies where the clip may take the mouse.
bool inMouseArea(const Clip& c, Point local) { return !c.mouseArea() || c.mouseArea()->contains(local); }

bool covers(const Clip& c, Point stagePt, const Transform& parentToStage) {
    if (!c.visible()) return false;
    const Transform t = parentToStage.after(c.transform());
    // With scale 2 and offset 10, stage x 30 becomes local x 10. A scale of 0 has no inverse, so
    // the clip and its children are missed.
    const auto inv = t.inverted();
    if (!inv || !inMouseArea(c, inv->apply(stagePt))) return false;
    if (c.ownContentContains(inv->apply(stagePt))) return true;
    return std::any_of(c.children().begin(), c.children().end(), [&](const auto& k) { return covers(*k, stagePt, t); });
}

Hit hitIn(Clip& c, Point stagePt, const Transform& parentToStage) {
    if (!c.visible()) return {};
    const Transform t = parentToStage.after(c.transform());
    const auto inv = t.inverted();
    if (!inv || !inMouseArea(c, inv->apply(stagePt))) return {};
    // Never a target, but its artwork is reported so that the parent can take the hit.
    if (!c.interactive()) return {nullptr, covers(c, stagePt, parentToStage)};
    const bool takes = c.mouseEnabled();
    if (!c.mouseChildren()) {
        if (takes && covers(c, stagePt, parentToStage)) return {&c, true};
        return {};
    }
    const auto& kids = c.children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        const Hit h = hitIn(**it, stagePt, t);
        if (h.target) return h;
        // A clip that does not take the mouse lets the point through to what lies beneath.
        if (h.covered && takes) return {&c, true};
    }
    if (takes && c.ownContentContains(inv->apply(stagePt))) return {&c, true};
    // Reports no cover, so the parent does not take the point on this clip's account.
    return {};
}

// Adds a parent before its children, and siblings in list order.
void under(Clip& c, Point stagePt, const Transform& parentToStage, std::vector<Clip*>& out) {
    if (!c.visible()) return;
    const Transform t = parentToStage.after(c.transform());
    const auto inv = t.inverted();
    if (!inv) return;
    if (c.ownContentContains(inv->apply(stagePt))) out.push_back(&c);
    for (const auto& k : c.children()) under(*k, stagePt, t, out);
}

}  // namespace

Clip* Stage::hitTarget(Point p) {
    const auto& kids = children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        const Hit h = hitIn(**it, p, Transform{});
        if (h.target) return h.target;
    }
    // The stage itself answers where no child does, so the result is never null.
    return this;
}

Cursor Stage::cursorAt(Point p) {
    for (Clip* c = hitTarget(p); c; c = c->parent())
        if (c->handCursor() && c->mouseEnabled()) return Cursor::Hand;
    return Cursor::Arrow;
}

std::vector<Clip*> Stage::clipsUnderPoint(Point p) {
    std::vector<Clip*> out;
    for (const auto& k : children()) under(*k, p, Transform{}, out);
    return out;
}

}  // namespace stage
