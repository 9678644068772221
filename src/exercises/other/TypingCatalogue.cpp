/*
 * Holds the typing pages as compile-time rows: `page` joins a page's key, its letters, its popup
 * position and its optional word sounds. The rows keep spans into the letter arrays, not copies,
 * so those arrays must stay at namespace scope.
 */
#include "exercises/other/TypingCatalogue.h"

#include <array>

#include "exercises/common/CatalogueSections.h"

namespace exercises {

namespace {

using namespace catalogue;

constexpr std::string_view kUnit6Review[] = {"", "y", "y", "y"};
constexpr std::string_view kUnit7Activities[] = {"a", "j", "d", "l", "h", "w"};
constexpr std::string_view kUnit7Review[] = {"b", "d", "v", "w"};
// Sixteen letters, so this page uses the fields "inPut0" to "inPut15"; an array's length alone
// sets how many fields the page looks up.
constexpr std::string_view kUnit8Review10[] = {"j", "v", "w", "c", "y", "a", "n", "k",
                                               "b", "m", "f", "b", "x", "e", "s", "z"};
constexpr std::string_view kUnit8Review17[] = {"f", "r", "d"};
constexpr std::string_view kUnit8Workbook[] = {"a", "e", "o", "o", "e"};

// The stop mode and the final flag passed to `popupsAt` are the same for all rows; only the
// position differs.
constexpr TypingPage page(int unit, std::string_view section, std::string_view className,
                          std::span<const std::string_view> answers, PopupPos popupPos,
                          std::optional<WordSoundRow> wordSounds) {
    TypingPage p = rowOf<TypingPage>({unit, section, className}, popupsAt(popupPos, SoundStopMode::CheckOnly, true));
    p.answers = answers;
    p.wordSounds = wordSounds;
    return p;
}

// Used by the row with 17 sounds, where a single digit could not tell button 1 from button 16.
constexpr WordSoundSettings kAllDigits{.numberReading = NumberReading::AllDigits};

constexpr std::array kPages{
    page(6, kRev, "exe_dcopy2_23", kUnit6Review, {-14.5, -16}, std::nullopt),
    page(7, kAct, "exe_a1_9", kUnit7Activities, {-14.1, -100.25}, std::nullopt),
    page(7, kRev, "exe_a1_16", kUnit7Review, {-14.1, -100.25}, WordSoundRow{kRev, 5, {}}),
    page(8, kRev, "exe_a_10", kUnit8Review10, {-13.1, -99.95}, WordSoundRow{kRev, 17, kAllDigits}),
    page(8, kRev, "exe_c_17", kUnit8Review17, {-17.4, -3.45}, std::nullopt),
    page(8, kWb, "exe_e_16", kUnit8Workbook, {-14.4, -32.95}, std::nullopt),
};

}  // namespace

// `Typing` stores a reference to its row, so the rows must outlive the pages; this array lasts for
// the whole run.
std::span<const TypingPage> typingPages() { return kPages; }

}  // namespace exercises
