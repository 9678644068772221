// What every exercise page's catalogue row holds, whatever its kind: which page it is, where its
// popups go and which sounds its handlers stop. Kept apart from the conventions' code so
// catalogues can hold them as plain data.
#pragma once

#include <string_view>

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

// Which page a row is: its unit, its section module and its class name there.
struct PageKey {
    int unit = 0;
    std::string_view section;    // "activities", "review" or "workbook"
    std::string_view className;  // unique within its module only
};

// What a page's own row sets of what every kind does.
struct ExerciseSettings {
    PopupPos goodPos;
    PopupPos wrongPos;
    SoundStopMode soundStopMode = SoundStopMode::None;
    bool lockCheckBtn = true;
};

// `Good` and `Wrong` at one point.
constexpr ExerciseSettings popupsAt(PopupPos at, SoundStopMode stopMode, bool lockCheckBtn) {
    return {.goodPos = at, .wrongPos = at, .soundStopMode = stopMode, .lockCheckBtn = lockCheckBtn};
}

// A catalogue row of a kind with its key and its settings, the rest of it as the kind leaves it.
template <class Row>
constexpr Row rowOf(PageKey key, ExerciseSettings settings) {
    Row row;
    static_cast<PageKey&>(row) = key;
    static_cast<ExerciseSettings&>(row) = settings;
    return row;
}

}  // namespace exercises
