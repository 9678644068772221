// The drag-and-drop pages of the course as data: one row per page, keyed by unit, module and
// class name. The page code runs the placement engine with a row; the content builder draws each
// page from the same row.
#pragma once

#include <span>
#include <string_view>

#include "exercises/common/ExerciseSettings.h"

namespace exercises {

// The names under which a page wires its check and the close of its `Wrong`; the steps are the
// same under both.
enum class DragHandlers {
    CheckWords,   // `checkWords` with `removefeedBack`
    CheckAnswer,  // `checkAnswer` with `removeFeedback`
};

// Drag pages stop no sounds.
struct DragPage : PageKey, ExerciseSettings {
    int items = 0;  // N: drag0 .. drag(N-1) onto drop0 .. drop(N-1)
    DragHandlers handlers = DragHandlers::CheckWords;
    // Each item has two frames: its home look, and its placed look while it sits on a target.
    bool placedLook = false;
    // Ten items sorted into two categories of ten slots each, judged by category.
    bool categorySort = false;
};

// A plain placement page's row: `Good` and `Wrong` at one point, `checkWords`, no placed look.
// The line-matching rows are built on it too.
constexpr DragPage placementPage(int unit, std::string_view section, std::string_view className, int items,
                                 PopupPos popupPos, bool lockCheckBtn) {
    DragPage p = rowOf<DragPage>({unit, section, className}, popupsAt(popupPos, SoundStopMode::None, lockCheckBtn));
    p.items = items;
    return p;
}

// Every drag-and-drop page, ordered by unit, then module in tab order, so a module's rows are
// contiguous; the page plan decides which frame each page stands on.
std::span<const DragPage> dragPages();

// The rows of one module, in catalogue order; empty for a module with none.
std::span<const DragPage> dragPagesOf(int unit, std::string_view section);

}  // namespace exercises
