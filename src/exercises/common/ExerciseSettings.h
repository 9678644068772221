// Per-page settings every exercise kind shares: where its popups go and which sounds its handlers
// stop. Kept apart from the conventions' code so catalogues can hold them as plain data.
#pragma once

namespace exercises {

// What the page stops, and when.
enum class SoundStopMode {
    All,        // answer actions, checks and try-again stop all sounds
    CheckOnly,  // checks and try-again stop all sounds
    Channel,    // checks and try-again stop the page's word-sound channel
    None,
};

struct PopupPos {
    double x = 0, y = 0;
};

}  // namespace exercises
