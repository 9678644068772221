// The word-search page: the board `bb_mc` whose width sets the cells' size (the page builds the
// cells itself), the picture clues of the six hidden words beside it, and the try-again button.
#include <string>

#include "ExerciseArt.h"
#include "PageArt.h"
#include "Sections.h"
#include "WordSearchSource.h"
#include "exercises/common/ExercisePage.h"
#include "exercises/other/WordSearch.h"

namespace content {

using namespace palette;

namespace {

// Ten cells of 50: the grid's 500 from (100, 145), where the page puts its cell layer.
constexpr double kBoardSize = 500;

}  // namespace

void writeKindLibrary(ModuleFile&, const exercises::WordSearchPage&) {}

void writeExercisePage(ModuleFile& m, Symbol& navigator, int frame, const exercises::WordSearchPage& row, Recordings&) {
    const WordSearchContent c = wordSearchContentOf(row, courseSourceDir());
    const std::string cls(row.className);
    navigator.instance("Page_" + cls, cls, 0, 0)["frames"] = {frame, frame};
    Symbol& page = m.symbol("Page_" + cls, cls);
    art::label(page, c.instruction, section::kCentre, 116, 900, {.size = 30, .bold = true});

    // No outline, so that the board's width is exactly the grid's.
    Symbol& board = m.symbol(cls + "_board");
    board.shape({roundRect(0, 0, kBoardSize, kBoardSize, 6, kSky, 0.35)});
    page.instance(cls + "_board", "bb_mc", exercises::WordSearch::kCellLayerX, exercises::WordSearch::kCellLayerY);

    const double x = 632, w = 360, top = exercises::WordSearch::kCellLayerY, step = kBoardSize / 6;
    page.shape({stroked(roundRect(x, top, w, kBoardSize, 20, kPanel, 0), 3, kSky)});
    for (std::size_t n = 0; n < c.words.size(); ++n) {
        const double cy = top + step * (static_cast<double>(n) + 0.5);
        if (!c.words[n].picture.empty()) pageart::picture(page, c.words[n].picture, x + 56, cy, 56);
        art::label(page, c.words[n].word, x + 110 + 120, cy, 240, {.size = 32, .bold = true, .align = "left"});
    }
    page.instance(exercise::kAgainSymbol, exercises::kAgainButton, section::kCentre, exercise::kButtonsY);
}

}  // namespace content
