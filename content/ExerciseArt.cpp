/*
 * Writes the popups and buttons that exercise pages share into a module, and works out where a
 * page's loose things wait. writeLibrary defines the button symbols and placeButtons puts
 * instances of them on a page, so a module whose pages call the second needs the first as well.
 * scatteredPlace touches no module and only turns an index into a place.
 */
#include "ExerciseArt.h"

#include <array>
#include <numeric>
#include <string>
#include <string_view>

#include "Sections.h"
#include "exercises/common/PageNames.h"

namespace content::exercise {

using namespace palette;
using section::kCentre;

namespace {

constexpr art::ButtonLook kCheckLook{.width = 200, .height = 64, .labelSize = 30, .face = kLeaf};
constexpr art::ButtonLook kAgainLook{.width = 200, .height = 64, .labelSize = 30, .face = kBerry};
constexpr art::ButtonLook kExitLook{.width = 160, .height = 60, .labelSize = 30, .face = kSun};

// Frame n answers the (n - 1)-th wrong check, so each line cheers a little more.
constexpr std::array<std::string_view, 6> kWrongLines{
    "Try again.",
    "Not quite. Try again!",
    "Almost! Have another go!",
    "Keep trying, you can do it!",
    "Don't give up! Look again carefully.",
    "Great work! One more try!",
};

// A popup's panel, which is all of it that takes the mouse: the page around it stays live.
void popupFrame(Symbol& s, std::uint32_t face) {
    art::panel(s, kCentre - 280, 250, 560, 280, face);
}

}  // namespace

void writeLibrary(ModuleFile& m) {
    art::button(m, "ExitTryButton", "OK", kExitLook);
    art::button(m, kCheckSymbol, "Check", kCheckLook);
    art::button(m, kAgainSymbol, "Try again", kAgainLook);

    Symbol& good = m.symbol(exercises::kGoodSymbol);
    popupFrame(good, kLeaf);
    art::label(good, "Well done!", kCentre, 330, 520, {.size = 52, .color = kPanel, .bold = true});
    art::label(good, "All your answers are right.", kCentre, 390, 520, {.size = 30, .color = kPanel});
    good.instance("ExitTryButton", exercises::kExitButton, kCentre, 470);

    // The frame count comes from kWrongLines, so a line added there gets its own frame.
    Symbol& wrong = m.symbol(exercises::kWrongSymbol, {}, static_cast<int>(kWrongLines.size()));
    popupFrame(wrong, kBerry);
    for (std::size_t f = 0; f < kWrongLines.size(); ++f) {
        const int frame = static_cast<int>(f) + 1;
        art::label(wrong, std::string(kWrongLines[f]), kCentre, 360, 520,
                   {.size = 34, .color = kPanel, .bold = true})["frames"] = {frame, frame};
    }
    wrong.instance("ExitTryButton", exercises::kExitButton, kCentre, 470);
}

void placeButtons(Symbol& page, double y) {
    // Both buttons are 200 wide and stand 260 apart, which leaves 60 between them.
    page.instance(kCheckSymbol, exercises::kCheckButton, kCentre - 130, y);
    page.instance(kAgainSymbol, exercises::kAgainButton, kCentre + 130, y);
}

std::size_t scatteredPlace(std::size_t n, std::size_t count, std::size_t columns) {
    // A k that shares no factor with count sends no two things to one place; it stays 1 when all
    // four steps share one.
    std::size_t k = 1;
    for (std::size_t step : {3, 5, 7, 2})
        if (std::gcd(step, count) == 1) {
            k = step;
            break;
        }
    // Takes the first shift with nothing in line: 6 in one row give k = 5 and s = 1, so things 0
    // to 5 go to places 1, 0, 5, 4, 3, 2. With 5 in one row k is 3 and each shift leaves one in
    // line, so the last return decides.
    for (std::size_t s = 1; s < count; ++s) {
        bool inLine = false;
        for (std::size_t t = 0; t < count && !inLine; ++t) inLine = (k * t + s) % count % columns == t % columns;
        if (!inLine) return (k * n + s) % count;
    }
    // A shift by one puts every thing in the next column, the last in the first.
    return (n + 1) % count;
}

}  // namespace content::exercise
