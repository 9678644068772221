/*
 * Holds the multi-select pages as a table built at compile time. `page` fills in what the rows
 * share and `words` describes a row's word sounds; `multiSelectPages` hands out a view of the
 * table.
 */
#include "exercises/other/MultiSelectCatalogue.h"

#include <array>

#include "exercises/common/CatalogueSections.h"

namespace exercises {

namespace {

using namespace catalogue;

// Every row gets the same sound-stop mode and check lock. The indices in `rightAns` should lie
// below `wired`, because the page ignores the rest.
constexpr MultiSelectPage page(int unit, std::string_view section, std::string_view className, int placed, int wired,
                               ChipSet rightAns, PopupPos popupPos, std::optional<WordSoundRow> wordSounds) {
    MultiSelectPage p =
        rowOf<MultiSelectPage>({unit, section, className}, popupsAt(popupPos, SoundStopMode::CheckOnly, true));
    p.placed = placed;
    p.wired = wired;
    p.rightAns = rightAns;
    p.wordSounds = wordSounds;
    return p;
}

constexpr WordSoundRow words(std::string_view folder, int count, WordSoundSettings s = {}) {
    return {folder, count, s};
}

constexpr WordSoundSettings kStopAllAllDigits{
    .pressScale = 1.05, .releaseScale = 1, .numberReading = NumberReading::AllDigits, .stopAllFirst = true};
// The release scale is above the press scale, so a button grows further when let go.
constexpr WordSoundSettings kGrowOnRelease{.pressScale = 1.1, .releaseScale = 1.2};

// A class name alone does not identify a row: "exe_a1_9" stands in units 1 and 5.
constexpr std::array kPages{
    page(1, kAct, "exe_a1_9", 16, 16, chipSet({0, 1, 3, 4, 6, 7, 8, 9, 10, 13, 14, 15}), {-14.5, -100}, words(kAct, 5)),
    page(2, kAct, "exe_a2_22", 12, 12, chipSet({0, 2, 4, 5, 6, 8, 9, 10}), {-17.1, -3.55}, words(kAct, 5)),
    // Chips ch20 to ch29 are placed but never wired.
    page(2, kRev, "exe_a_10", 30, 20, chipSet({0, 2, 4, 6, 9, 11, 13, 14, 16, 19}), {-14.1, -100},
         words(kRev, 16, kStopAllAllDigits)),
    page(2, kWb, "exe_phonics_a_37", 12, 12, chipSet({0, 1, 2, 3, 4, 6, 8, 11}), {-14.05, -100}, std::nullopt),
    page(5, kAct, "exe_a1_9", 8, 8, chipSet({1, 2, 3, 5, 6, 7}), {-14.05, -100}, std::nullopt),
    page(5, kWb, "exe_phonics_ccopy_49", 8, 8, chipSet({0, 2, 3, 4, 6, 7}), {-15.05, -16.5}, words("workbook", 3)),
    page(9, kAct, "exe_a2_21", 12, 12, chipSet({1, 2, 3, 4, 6, 8, 9, 10}), {-17.5, -3}, words(kAct, 5, kGrowOnRelease)),
};

}  // namespace

// The table has static storage, so the span and references to its rows stay valid while pages use
// them.
std::span<const MultiSelectPage> multiSelectPages() { return kPages; }

}  // namespace exercises
