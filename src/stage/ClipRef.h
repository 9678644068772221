// A field that keeps a clip something else owns (a button that a frame change removes, a clip of
// a module that may be unloaded, the item a drag picked up): it reads as none once the clip is
// destroyed or its module unloaded, instead of pointing at freed memory.
#pragma once

#include <memory>

#include "stage/Clip.h"
#include "stage/Module.h"

namespace stage {

class ClipRef {
public:
    ClipRef() = default;
    // Set from a plain pointer or a clip, as a field is set from an event's target.
    ClipRef(Clip* clip) { *this = clip; }                  // NOLINT(google-explicit-constructor)
    ClipRef(Clip& clip) : clip_(clip.weak_from_this()) {}  // NOLINT(google-explicit-constructor)
    ClipRef& operator=(Clip* clip) {
        clip_ = clip ? clip->weak_from_this() : std::weak_ptr<Clip>();
        return *this;
    }

    // The clip, or null once it is gone. For a short look; hold `lock()` across work that may
    // take the clip off the tree.
    Clip* get() const { return lock().get(); }
    ClipPtr lock() const {
        ClipPtr c = clip_.lock();
        return c && stillLoaded(c->module()) ? c : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { clip_.reset(); }

    friend bool operator==(const ClipRef& a, const Clip* b) { return a.get() == b; }
    friend bool operator==(const ClipRef& a, const ClipRef& b) { return a.get() == b.get(); }

private:
    std::weak_ptr<Clip> clip_;
};

}  // namespace stage
