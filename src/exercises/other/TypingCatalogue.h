// The typing pages of the course as data: one row per page, keyed by unit, module and class
// name, with the right letter of each one-letter field.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "exercises/common/ExerciseSettings.h"
#include "exercises/other/WordSoundRow.h"

namespace exercises {

// `Good` and `Wrong` at one point; checks and try-again stop all sounds.
struct TypingPage : PageKey, ExerciseSettings {
    // `answerArr`: field i ("inPut" + i) is right with answers[i], one lower-case letter or, on
    // one page, the empty string.
    std::span<const std::string_view> answers;
    std::optional<WordSoundRow> wordSounds;
};

// The six pages, ordered by unit, then module.
std::span<const TypingPage> typingPages();

}  // namespace exercises
