// The word-search page: the board `bb_mc`, whose width sets the cells' size (the page builds the
// cells itself), the picture clues of the six hidden words beside it, and the try-again button.
#include <string>

#include "ExerciseArt.h"
#include "KindFields.h"
#include "PageArt.h"
#include "Sections.h"
#include "exercises/common/PageNames.h"
#include "exercises/other/WordSearchCatalogue.h"
#include "exercises/other/WordSearchNames.h"

namespace content {

using namespace palette;

namespace {

// Ten cells of 50: the grid's 500 from (100, 145), where the page puts its cell layer.
constexpr double kBoardSize = 500;

}  // namespace

void writeKindLibrary(ModuleFile&, const exercises::WordSearchPage&, const CourseSource&) {}

void writeExercisePage(ModuleFile& m, Symbol& navigator, int frame, const exercises::WordSearchPage& row,
                       const CourseSource& source, Recordings&) {
    const PageContent& p = source.page(row.unit, row.section, row.className);
    const std::vector<Item> clues = wordSearchClues(p);
    const std::string cls(row.className);
    navigator.instance("Page_" + cls, cls, 0, 0)["frames"] = {frame, frame};
    Symbol& page = m.symbol("Page_" + cls, cls);
    art::label(page, p.instruction, section::kCentre, 118, 900,
               {.size = pageart::fittedSize(p.instruction, 900, 32), .bold = true});

    // No outline, so that the board's width is exactly the grid's.
    Symbol& board = m.symbol(cls + "_board");
    board.shape({roundRect(0, 0, kBoardSize, kBoardSize, 6, kSky, 0.35)});
    page.instance(cls + "_board", exercises::kBoard, exercises::kCellLayerX, exercises::kCellLayerY);

    const double x = 632, w = 360, top = exercises::kCellLayerY;
    const double step = kBoardSize / static_cast<double>(clues.size());
    page.shape({stroked(roundRect(x, top, w, kBoardSize, 20, kPanel, 0), 3, kSky)});
    for (std::size_t n = 0; n < clues.size(); ++n)
        pageart::item(page, source, clues[n], {x + 24, top + step * static_cast<double>(n) + 12, w - 48, step - 24}, 32,
                      "left");
    page.instance(exercise::kAgainSymbol, exercises::kAgainButton, section::kCentre, exercise::kButtonsY);
}

}  // namespace content
