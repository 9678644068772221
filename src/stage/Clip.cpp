#include "stage/Clip.h"

#include <algorithm>

#include "stage/Loader.h"
#include "stage/Module.h"
#include "stage/ModuleData.h"
#include "stage/Script.h"
#include "stage/Stage.h"

namespace stage {

Clip::Clip(Stage& stage, std::shared_ptr<Module> module) : stage_(&stage), module_(std::move(module)) {}

Clip::~Clip() {
    if (damagePending_) stage_->forgetChanged(*this);
    for (auto& c : children_) c->parent_ = nullptr;
}

void Clip::touch() { stage_->clipChanging(*this); }

void Clip::listenersChanged(EventType type) {
    if (type == EventType::EnterFrame) stage_->watchEnterFrame(*this);
}

// --- names and children ---

Clip* Clip::childAt(std::size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }

Clip* Clip::child(std::string_view name) const {
    for (const auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

Clip* Clip::find(std::string_view path) const {
    const Clip* at = this;
    while (at && !path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        // A loader's content stands for the loader in a path.
        if (const auto* loader = dynamic_cast<const Loader*>(at); loader && loader->content()) at = loader->content();
        at = at->child(part);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Clip*>(at);
}

void Clip::detachFromParent() {
    if (parent_) parent_->removeChild(*this);
}

void Clip::addChild(std::shared_ptr<Clip> child) { addChildAt(std::move(child), children_.size()); }

void Clip::addChildAt(std::shared_ptr<Clip> child, std::size_t index) {
    if (!child || child.get() == this || child->contains(*this)) return;
    const bool wasOnStage = child->onStage();
    if (child->parent_ == this) {
        setChildIndex(*child, index);
        return;
    }
    child->detachFromParent();
    index = std::min(index, children_.size());
    child->parent_ = this;
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), child);
    // Where it shows now; where it showed before, its removal marked.
    child->touch();
    if (!wasOnStage && child->onStage()) announceOnStage(*child);
}

void Clip::announceOnStage(Clip& clip) {
    // Every clip of the subtree now hangs from the stage, and each hears of it; hold them, since a
    // listener may change the tree.
    std::vector<ClipPtr> subtree{clip.shared_from_this()};
    for (std::size_t i = 0; i < subtree.size(); ++i)
        for (const auto& c : subtree[i]->children_) subtree.push_back(c);
    for (const auto& c : subtree) {
        Event e{EventType::AddedToStage};
        e.target = e.currentTarget = c.get();
        c->notify(e);
    }
}

std::shared_ptr<Clip> Clip::removeChild(Clip& child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == &child; });
    if (it == children_.end()) return nullptr;
    auto keep = *it;
    keep->touch();
    children_.erase(it);
    keep->parent_ = nullptr;
    if (stage_->dragged() == keep.get()) keep->stopDrag();
    return keep;
}

std::optional<std::size_t> Clip::childIndex(const Clip& child) const {
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == &child) return i;
    return std::nullopt;
}

void Clip::setChildIndex(Clip& child, std::size_t index) {
    const auto at = childIndex(child);
    if (!at) return;
    auto keep = children_[*at];
    // A new place in the order changes what the child covers and what covers it, within its area.
    keep->touch();
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(*at));
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), keep);
}

bool Clip::contains(const Clip& descendant) const {
    for (const Clip* c = descendant.parent_; c; c = c->parent_)
        if (c == this) return true;
    return false;
}

bool Clip::onStage() const {
    const Clip* c = this;
    while (c->parent_) c = c->parent_;
    return c == stage_;
}

// --- placement ---

void Clip::setX(double v) {
    if (x_ != v) touch(), x_ = v;
}
void Clip::setY(double v) {
    if (y_ != v) touch(), y_ = v;
}
void Clip::setPosition(double px, double py) {
    setX(px);
    setY(py);
}
void Clip::setScaleX(double v) {
    if (scaleX_ != v) touch(), scaleX_ = v;
}
void Clip::setScaleY(double v) {
    if (scaleY_ != v) touch(), scaleY_ = v;
}
void Clip::setScale(double v) {
    setScaleX(v);
    setScaleY(v);
}
void Clip::setAlpha(double a) {
    a = std::clamp(a, 0.0, 1.0);
    if (alpha_ != a) touch(), alpha_ = a;
}
void Clip::setVisible(bool v) {
    if (visible_ != v) touch(), visible_ = v;
}

namespace {
// The artwork's box in the clip's own coordinates.
std::optional<Rect> localBounds(const Clip& c) {
    std::optional<Rect> all = c.graphics().bounds();
    if (const TextField* t = c.text()) unite(all, Rect{0, 0, t->width(), t->height()});
    for (const auto& child : c.children())
        if (auto b = localBounds(*child)) unite(all, child->transform().apply(*b));
    return all;
}
}  // namespace

double Clip::width() const {
    const auto b = localBounds(*this);
    return b ? b->width * std::abs(scaleX_) : 0;
}
double Clip::height() const {
    const auto b = localBounds(*this);
    return b ? b->height * std::abs(scaleY_) : 0;
}
void Clip::setWidth(double w) {
    const auto b = localBounds(*this);
    if (b && b->width > 0) setScaleX(w / b->width);
}
void Clip::setHeight(double h) {
    const auto b = localBounds(*this);
    if (b && b->height > 0) setScaleY(h / b->height);
}

Transform Clip::toStage() const {
    Transform t = transform();
    for (const Clip* p = parent_; p; p = p->parent_) t = p->transform().after(t);
    return t;
}

std::optional<Point> Clip::globalToLocal(Point p) const {
    const auto inv = toStage().inverted();
    if (!inv) return std::nullopt;
    return inv->apply(p);
}

std::optional<Rect> Clip::bounds(const Clip& space) const {
    auto local = localBounds(*this);
    if (!local) return std::nullopt;
    const Rect onStage = toStage().apply(*local);
    const auto inv = space.toStage().inverted();
    if (!inv) return std::nullopt;
    return inv->apply(onStage);
}

bool Clip::overlaps(const Clip& other) const {
    const auto a = bounds(*stage_), b = other.bounds(*stage_);
    return a && b && a->overlaps(*b);
}

bool Clip::ownContentContains(Point local) const {
    if (text_ && Rect{0, 0, text_->width(), text_->height()}.contains(local)) return true;
    return graphics_.contains(local);
}

// --- mouse and colour ---

// These change what the pointer hits and which cursor shows, not what is drawn.
void Clip::setMouseEnabled(bool on) {
    if (mouseEnabled_ != on) mouseEnabled_ = on, stage_->noteHitChange();
}
void Clip::setMouseChildren(bool on) {
    if (mouseChildren_ != on) mouseChildren_ = on, stage_->noteHitChange();
}
void Clip::setHandCursor(bool on) {
    if (handCursor_ != on) handCursor_ = on, stage_->noteHitChange();
}
void Clip::setMouseArea(std::optional<Rect> area) {
    if (mouseArea_ != area) mouseArea_ = area, stage_->noteHitChange();
}

void Clip::setColorTransform(const ColorTransform& t) {
    if (color_ != t) touch(), color_ = t;
}

Graphics& Clip::graphics() {
    touch();
    return graphics_;
}

TextField* Clip::text() {
    if (text_) touch();
    return text_.get();
}

TextField& Clip::makeText() {
    touch();
    if (!text_) text_ = std::make_unique<TextField>();
    return *text_;
}

// --- frames ---

int Clip::totalFrames() const { return symbol_ ? symbol_->frames : 1; }

void Clip::stopAll() {
    stop();
    for (const auto& c : children_) c->stopAll();
}

void Clip::gotoAndStop(int frame) {
    playing_ = false;
    setFrame(frame, true);
}

void Clip::gotoAndPlay(int frame) {
    playing_ = true;
    setFrame(frame, true);
}

void Clip::nextFrame() {
    playing_ = false;
    if (frame_ < totalFrames()) setFrame(frame_ + 1, true);
}

void Clip::advanceFrame() {
    if (!playing_ || totalFrames() <= 1) return;
    setFrame(frame_ == totalFrames() ? 1 : frame_ + 1, true);
}

void Clip::setFrame(int frame, bool run) {
    frame = std::clamp(frame, 1, totalFrames());
    if (frame == frame_ && run) return;
    // The frame's number shows nothing by itself: only children coming and going change what is
    // drawn, so frames that look the same mark nothing.
    frame_ = frame;
    if (symbol_) {
        // Children that do not stand on the new frame go; a child spanning both frames stays as it is.
        std::erase_if(placed_, [&](auto& entry) {
            auto c = entry.second.lock();
            if (symbol_->children[entry.first].spans(frame)) return !c;  // forget those already removed
            if (c && c->parent_ == this) removeChild(*c);
            return true;
        });
        std::vector<bool> present(symbol_->children.size());
        for (const auto& entry : placed_) present[entry.first] = true;
        for (std::size_t i = 0; i < symbol_->children.size(); ++i)
            if (symbol_->children[i].spans(frame) && !present[i]) placeChild(i);
    }
    if (script_ && run) {
        // Keep this clip alive through its own script, which may remove it.
        auto keep = weak_from_this().lock();
        script_->onFrame(frame);
    }
}

void Clip::placeChild(std::size_t index, bool onTop) {
    const Placement& p = symbol_->children[index];
    ClipPtr c = stage_->instantiatePlacement(module_, p);
    if (!c) return;
    if (onTop) {
        placed_.emplace_back(index, c);
        addChild(c);
        return;
    }
    // Stand right below the nearest placed child that comes after it in the symbol, or else right
    // above the nearest one before it; children added from code keep their places.
    Clip* after = nullptr;
    Clip* before = nullptr;
    std::size_t afterIndex = SIZE_MAX, beforeIndex = 0;
    for (const auto& [i, w] : placed_) {
        Clip* other = w.lock().get();
        if (!other || other->parent_ != this) continue;
        if (i > index && i < afterIndex) afterIndex = i, after = other;
        if (i < index && (!before || i >= beforeIndex)) beforeIndex = i, before = other;
    }
    std::size_t at = children_.size();
    if (after)
        at = *childIndex(*after);
    else if (before)
        at = *childIndex(*before) + 1;
    placed_.emplace_back(index, c);
    addChildAt(c, at);
}

// --- dragging ---

void Clip::startDrag(std::optional<Rect> bounds) { stage_->startDrag(*this, bounds); }
void Clip::stopDrag() { stage_->stopDrag(*this); }

}  // namespace stage
