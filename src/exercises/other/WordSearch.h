// The word-search page: a ten-by-ten grid of letter cells in which the learner drags a band from
// one end of a hidden word to the other, along a row, a column or a diagonal; each word found
// keeps a band, and the sixth distinct word brings `Good`. Try-again clears the words found.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "exercises/common/ExercisePage.h"
#include "exercises/other/WordSearchCatalogue.h"
#include "exercises/other/WordSearchNames.h"
#include "stage/ClipRef.h"
#include "stage/TextFormat.h"

namespace exercises {

class WordSearch : public ExercisePage {
public:
    static constexpr int LINE_WIDTH = 35;
    // The cells' face asks for the course's handwriting font first and, where it is not
    // installed, for Comic Neue, a rounded child-friendly face that Debian ships.
    static constexpr const char* kCellFont = "Sassoon Infant Std,Comic Neue";

    explicit WordSearch(const WordSearchPage& row);

    // Frame 1, once per entry: the page's data, three new layers, then `init`.
    void onFrame(int frame) override;

    void init();
    void mouseDown(stage::Event& e);
    void mouseMove(stage::Event& e);
    void mouseUp(stage::Event& e);
    void updateDrag(stage::Point stagePoint);
    void checkForSolution();
    // [column, row] from "btn" + column + "," + row; none for another name.
    static std::optional<GridCell> getLetterFromName(std::string_view name);
    static bool compareLetters(GridCell a, GridCell b) { return a.column == b.column && a.row == b.row; }
    void PlayAgain(stage::Event& e);
    void removegood(stage::Event& e);

    const WordSearchPage& row() const { return row_; }
    // The centre of a cell in the page's coordinates.
    stage::Point cellCentre(GridCell cell) const;

    std::array<std::array<std::string, kGridSize>, kGridSize> wordGridArray;  // [row][column]
    std::array<HiddenWord, 6> solutionsArray{};
    std::vector<std::string> arr_wordtrue;
    int buttonSize = 0;
    stage::TextFormat buttonTextFormat;
    std::shared_ptr<stage::Clip> sprite;
    std::shared_ptr<stage::Clip> lineSprite;
    std::shared_ptr<stage::Clip> solvedWords;
    int numOfClick = 0;
    GridCell FirstLetter;
    GridCell LastLetter;
    stage::ClipRef startButton;
    stage::ClipRef endButton;
    // Indices into `solutionsArray` of the words found since entry or try-again.
    std::set<std::size_t> found;

private:
    // The cell of the grid under a stage point, or null off the grid.
    stage::Clip* cellAt(stage::Point stagePoint) const;
    void drawBand(stage::Clip& layer, double alpha);
    void endDrag();

    const WordSearchPage& row_;
    bool built_ = false;
};

}  // namespace exercises
