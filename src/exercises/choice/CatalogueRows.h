// Builders for the rows of the single-choice catalogue, shared by the activities/review and the
// workbook lists so that both set a row's fields the same way.
#pragma once

#include <optional>
#include <string_view>

#include "exercises/choice/ChoiceCatalogue.h"

namespace exercises::rows {

// The settings in which pages differ from one another; the rest (`Selector`, fitted highlights,
// one popup point, no inert row) is set by `page` and changed on the few pages that differ.
struct Settings {
    int selectorFrame = 6;
    SelectorDepth depth = SelectorDepth::Top;
    SoundStopMode stopMode = SoundStopMode::None;
    bool lockCheckBtn = true;
};

constexpr ChoicePage page(int unit, std::string_view section, std::string_view className, int questions, int choices,
                          std::string_view rightAns, Settings s, PopupPos popupPos,
                          std::optional<ChoiceWordSounds> wordSounds = std::nullopt) {
    ChoicePage p = rowOf<ChoicePage>({unit, section, className}, popupsAt(popupPos, s.stopMode, s.lockCheckBtn));
    p.questions = questions;
    p.choices = choices;
    p.rightAns = rightAns;
    p.selectorClip = "Selector";
    p.selectorFrame = s.selectorFrame;
    p.selectorDepth = s.depth;
    p.selectorFit = true;
    p.wordSounds = wordSounds;
    return p;
}

// `placed` buttons on the page, of which the first `wired` are wired, playing consecutive files
// from `firstFile` on.
constexpr ChoiceWordSounds words(std::string_view folder, int firstFile, int wired, int placed,
                                 double pressScale = 1.05, double releaseScale = 1) {
    ChoiceWordSounds w;
    w.folder = folder;
    w.firstFile = firstFile;
    w.wired = wired;
    w.placed = placed;
    w.pressScale = pressScale;
    w.releaseScale = releaseScale;
    return w;
}

}  // namespace exercises::rows
