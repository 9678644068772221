// Turning pages that are the frames of one clip, by the clip's own `next_mc` and `back_mc`: the
// navigators of the section modules and the dictionary book, and the story readers. A button at
// its end of the pages is off; the other is on. How a button shows on or off is the owner's
// `turn(button, on)` (a button the clip lacks comes as null); what sounds is the owner's too.
#pragma once

#include "stage/Clip.h"

namespace controls {

// The brightness of a page button that is off (one that is on shows its own colours).
inline constexpr double kOffBrightness = -0.3;

// One page on: the next button goes off on the last page, the back button comes on.
template <class Turn>
void turnForward(stage::Clip& pages, Turn&& turn) {
    pages.gotoAndStop(pages.currentFrame() + 1);
    if (pages.currentFrame() == pages.totalFrames()) turn(pages.child("next_mc"), false);
    turn(pages.child("back_mc"), true);
}

// One page back: the next button comes on. On the first page the frame script runs again and
// turns the back button off itself.
template <class Turn>
void turnBack(stage::Clip& pages, Turn&& turn) {
    pages.gotoAndStop(pages.currentFrame() - 1);
    turn(pages.child("next_mc"), true);
}

}  // namespace controls
