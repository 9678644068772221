// Stand-in for the runtime's clip reference until it lands: a field that keeps a clip that a frame
// change or an unload can destroy, and reads as none once the clip is gone.
#pragma once

#include <memory>

#include "stage/Clip.h"

namespace stage {

class ClipRef {
public:
    ClipRef() = default;
    ClipRef(Clip* clip) : clip_(clip ? clip->weak_from_this() : std::weak_ptr<Clip>{}) {}  // NOLINT: implicit
    ClipRef(Clip& clip) : clip_(clip.weak_from_this()) {}                                  // NOLINT: implicit

    Clip* get() const { return clip_.lock().get(); }
    Clip* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { clip_.reset(); }
    bool operator==(const Clip* other) const { return get() == other; }

private:
    std::weak_ptr<Clip> clip_;
};

}  // namespace stage
