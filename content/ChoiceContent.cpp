// The single-choice pages of the activities, review and workbook modules, drawn from the same
// catalogue rows the pages run on, and the highlight symbols their code creates.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "ExerciseArt.h"
#include "Sections.h"
#include "exercises/choice/ChoiceCatalogue.h"
#include "exercises/common/ExercisePage.h"

namespace content {

using namespace palette;
using namespace section;

namespace {

// The question grid: rows of choices between the title block and the buttons.
constexpr double kGridLeft = 170, kGridRight = 930, kGridBottom = 640, kChoiceGap = 16;
constexpr double kNumberX = 120;
constexpr art::ButtonLook kWordLook{.width = 150, .height = 56, .labelSize = 26, .face = kSky};

// The highlight symbols are drawn on a 100 × 100 box from their origin, as the choices are drawn
// from theirs, so a highlight fitted to a choice lies exactly on it.
constexpr double kSelectorSize = 100;

struct HighlightLook {
    std::uint32_t ring;
    double ringWidth;  // 0: no ring
    std::uint32_t fill;
    double fillAlpha;  // 0: an open ring
};

// Frames 1 to 11 of `Selector`: rings and translucent panels, each frame its own look.
constexpr std::array<HighlightLook, 11> kSelectorLooks{{
    {kInk, 3, kPanel, 0},
    {kBerry, 8, kPanel, 0},
    {kSky, 0, kSky, 0.45},
    {kLeaf, 8, kPanel, 0},
    {kSun, 6, kSun, 0.35},
    {kBerry, 10, kPanel, 0},
    {kBerry, 0, kBerry, 0.35},
    {kSky, 10, kPanel, 0},
    {kLeaf, 0, kLeaf, 0.45},
    {kInk, 6, kSun, 0.25},
    {kLeaf, 6, kLeaf, 0.25},
}};
// Frames 1 to 6 of `Selector3`: round marks.
constexpr std::array<HighlightLook, 6> kSelector3Looks{{
    {kInk, 3, kPanel, 0},
    {kBerry, 8, kPanel, 0},
    {kSky, 6, kSky, 0.3},
    {kLeaf, 8, kPanel, 0},
    {kSun, 0, kSun, 0.45},
    {kBerry, 8, kBerry, 0.25},
}};

// Inset by half the ring, so that the drawn bounds are the 100 × 100 box itself.
Json highlightShape(const HighlightLook& look, bool round) {
    const double in = look.ringWidth / 2, size = kSelectorSize - look.ringWidth;
    Json shape =
        round ? ellipse(in, in, size, size, look.fill) : roundRect(in, in, size, size, 14, look.fill, look.fillAlpha);
    if (round) shape["fillAlpha"] = look.fillAlpha;
    return look.ringWidth > 0 ? stroked(std::move(shape), look.ringWidth, look.ring) : shape;
}

template <std::size_t N>
void writeHighlight(ModuleFile& m, const std::string& symbol, const std::array<HighlightLook, N>& looks, bool round) {
    Symbol& s = m.symbol(symbol, {}, static_cast<int>(N));
    for (std::size_t f = 0; f < N; ++f) {
        const int frame = static_cast<int>(f) + 1;
        s.shape({highlightShape(looks[f], round)})["frames"] = {frame, frame};
    }
}

std::string choiceLabel(int c) { return std::string(1, static_cast<char>('a' + c - 1)); }

std::string taskTitle(const exercises::ChoicePage& row) {
    if (row.wordSounds) return "Listen and choose the right answer.";
    return "Look, read and choose the right answer.";
}

}  // namespace

void writeKindLibrary(ModuleFile& m, const exercises::ChoicePage&) {
    writeHighlight(m, "Selector", kSelectorLooks, false);
    writeHighlight(m, "Selector3", kSelector3Looks, true);
}

// The page's symbols are named after its class, unique within the module.
void writeExercisePage(ModuleFile& m, Symbol& navigator, int frame, const exercises::ChoicePage& row,
                       Recordings& recordings) {
    const int unit = row.unit;
    const std::string cls(row.className);
    navigator.instance("Page_" + cls, cls, 0, 0)["frames"] = {frame, frame};
    Symbol& page = m.symbol("Page_" + cls, cls);

    // The three lowest children: plain art, so that highlights inserted at index 3 lie above it.
    art::label(page, taskTitle(row), kCentre, 136, 900, {.size = 36, .bold = true});
    art::label(page, unitLine(unit), kCentre, 180, 900, {.size = 26, .color = kBerry});
    const bool words = row.wordSounds && row.wordSounds->placed > 0;
    const double gridTop = words ? 290 : 220;
    page.shape({art::outlineOnly(
        roundRect(kGridLeft - 90, gridTop - 10, kGridRight - kGridLeft + 110, kGridBottom - gridTop + 20, 20, kPanel),
        3, kSky)});

    if (words) {
        const int placed = row.wordSounds->placed;
        for (int n = 0; n < placed; ++n) {
            const std::string symbol = cls + "_word" + std::to_string(n);
            art::button(m, symbol, "\u266A " + std::to_string(n + 1), kWordLook);
            const double x = kCentre + (n - (placed - 1) / 2.0) * 180;
            page.instance(symbol, "word" + std::to_string(n), x, 240);
        }
        for (int n = 0; n < row.wordSounds->wired; ++n) {
            const int file = row.wordSounds->firstFile + n;
            recordings.add(m, "sounds/" + std::string(row.wordSounds->folder) + "/word" + std::to_string(file) + ".mp3",
                           "Unit " + std::to_string(unit) + ". Word " + std::to_string(file) + ".");
        }
    }

    const int rows = row.questions + (row.inertRowChoices > 0 ? 1 : 0);
    const double rowStep = std::min(100.0, (kGridBottom - gridTop) / rows);
    const double choiceH = rowStep - 12;
    const int columns = std::max(row.choices, row.inertRowChoices);
    const double choiceW = (kGridRight - kGridLeft - (columns - 1) * kChoiceGap) / columns;
    for (int c = 1; c <= columns; ++c) {
        Symbol& choice = m.symbol(cls + "_choice" + std::to_string(c));
        // An open centre: an outline over a clear fill, which still takes the click.
        // Inset by half the outline, so the choice's bounds are its box and a fitted highlight lies on it.
        choice.shape({stroked(roundRect(2, 2, choiceW - 4, choiceH - 4, 14, kPanel, 0), 4, kInk)});
        art::label(choice, choiceLabel(c), choiceW / 2, choiceH / 2, choiceW, {.size = std::min(40.0, choiceH * 0.6)});
    }
    for (int q = 1; q <= rows; ++q) {
        const double y = gridTop + (q - 1) * rowStep;
        art::label(page, std::to_string(q) + ".", kNumberX, y + choiceH / 2, 80, {.size = 30, .bold = true});
        const int inRow = q <= row.questions ? row.choices : row.inertRowChoices;
        for (int c = 1; c <= inRow; ++c)
            page.instance(cls + "_choice" + std::to_string(c), "ch" + std::to_string(q) + std::to_string(c),
                          kGridLeft + (c - 1) * (choiceW + kChoiceGap), y);
    }

    exercise::placeButtons(page);
}

}  // namespace content
