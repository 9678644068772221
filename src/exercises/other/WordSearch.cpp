/*
 * Turns the row's letter grid into a layer of named button cells and judges drags across it. A
 * press fixes `FirstLetter` and starts listening on the stage, moves update `LastLetter`, and the
 * release compares those two cells with the ends of each hidden word. The current drag is drawn on
 * `lineSprite` and found words on `solvedWords`, so each can be cleared without touching the
 * other. `found` and `numOfClick` advance together, and try-again resets both while the letters
 * stay in place.
 */
#include "exercises/other/WordSearch.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "stage/PushButton.h"
#include "stage/Stage.h"

namespace exercises {

namespace {

// No check button or wrong popup is named: a word is judged as the drag is released, and a miss
// just loses its band.
KindSettings wordSearchKind() {
    return {.names = {.check = {}, .closeGood = "removegood", .closeWrong = {}, .tryAgain = "PlayAgain"},
            .closeGood = PopupClose::Hide};
}

constexpr std::uint32_t kBandColor = 0x000000;
constexpr double kDragBandAlpha = 0.6, kFoundBandAlpha = 0.25;

std::optional<int> readInt(std::string_view s) {
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be a number: "5" is accepted, while "5x" and an empty part are refused.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

}  // namespace

WordSearch::WordSearch(const WordSearchPage& row) : ExercisePage(row, wordSearchKind()), row_(row) {}

void WordSearch::onFrame(int frame) {
    // The playhead is left running; a page built once per entry however often frame 1 comes.
    if (frame != 1 || built_) return;
    built_ = true;
    startExercise();
    for (int r = 0; r < kGridSize; ++r)
        for (int c = 0; c < kGridSize; ++c)
            wordGridArray[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] =
                std::string(1, row_.grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
    solutionsArray = row_.solutions;
    arr_wordtrue.clear();
    for (const HiddenWord& w : solutionsArray) {
        const std::string letters = lettersBetween(row_, w.first, w.second);
        // Keeps the two end letters, so garage becomes "ge". A word without readable letters still
        // adds an entry, because the length of this list is the number of words to find in
        // `checkForSolution`.
        arr_wordtrue.push_back(letters.empty() ? std::string() : std::string{letters.front(), letters.back()});
    }
    const stage::Clip* board = clip().child(kBoard);
    // The division is cut to whole units: a board 456 wide gives cells of 45. Without a board the
    // size is 0.
    buttonSize = board ? static_cast<int>(board->width() / kGridSize) : 0;
    buttonTextFormat = stage::TextFormat{.font = kCellFont, .size = 30, .color = 0x000000, .bold = true};
    sprite = stage().makeClip(clip().module());
    lineSprite = stage().makeClip(clip().module());
    solvedWords = stage().makeClip(clip().module());
    numOfClick = 0;
    found.clear();
    init();
}

void WordSearch::init() {
    clip().addChild(sprite);
    sprite->setPosition(kCellLayerX, kCellLayerY);
    if (againBtn) {
        againBtn->setMouseChildren(true);
        armAgain([this](stage::Event& e) { PlayAgain(e); });
    }
    clip().addChild(lineSprite);
    // At the page's origin, so the page coordinates from `cellCentre` can be drawn on this layer
    // unchanged.
    lineSprite->setPosition(0, 0);
    clip().addChild(solvedWords);
    // The bands are drawn over the letters, yet a press on a covered letter still reaches it.
    lineSprite->setMouseEnabled(false);
    solvedWords->setMouseEnabled(false);
    for (int r = 0; r < kGridSize; ++r)
        for (int c = 0; c < kGridSize; ++c) {
            std::string& letter = wordGridArray[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            // This needs a random value from 0 up to but not including 1: 0.5 gives 13 and so 'n',
            // whereas 1 would step past 'z'. The letter is written back, so `wordGridArray`
            // matches what the cell shows.
            if (letter == std::string(1, kRandomCell))
                letter = std::string(1, static_cast<char>(97 + static_cast<int>(std::floor(26 * stage().random()))));
            auto cell = stage::PushButton::make(stage(), clip().module());
            cell->setSize(buttonSize, buttonSize);
            cell->setPosition(c * buttonSize, r * buttonSize);
            cell->setLabel(letter);
            cell->setTextFormat(buttonTextFormat);
            // The name carries the cell's place; `getLetterFromName` reads it back during a drag,
            // so the two formats must agree.
            cell->setName(cellName({c, r}));
            sprite->addChild(cell);
        }
    listen(*sprite, stage::EventType::Press, "mouseDown", [this](stage::Event& e) { mouseDown(e); });
}

// With cells of 45, column 5 and row 1 give x = 100 + 225 + 22.5 = 347.5 and y = 145 + 45 + 22.5 =
// 212.5. Dividing by 2.0 keeps the half.
stage::Point WordSearch::cellCentre(GridCell cell) const {
    return {kCellLayerX + cell.column * buttonSize + buttonSize / 2.0,
            kCellLayerY + cell.row * buttonSize + buttonSize / 2.0};
}

std::optional<GridCell> WordSearch::getLetterFromName(std::string_view name) {
    if (!name.starts_with("btn")) return std::nullopt;
    name.remove_prefix(3);
    const std::size_t comma = name.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const auto column = readInt(name.substr(0, comma));
    const auto row = readInt(name.substr(comma + 1));
    if (!column || !row) return std::nullopt;
    return GridCell{*column, *row};
}

stage::Clip* WordSearch::cellAt(stage::Point stagePoint) const {
    const std::vector<stage::Clip*> under = stage().clipsUnderPoint(stagePoint);
    // Only direct children of `sprite` count as cells, so a band layer or a part inside a cell is
    // passed over.
    for (auto it = under.rbegin(); it != under.rend(); ++it)
        if ((*it)->parent() == sprite.get()) return *it;
    return nullptr;
}

void WordSearch::mouseDown(stage::Event& e) {
    // The press may land on a part inside a cell, so this climbs to the direct child of `sprite`.
    // It ends at null when the press hit the layer itself.
    stage::Clip* cell = e.target;
    while (cell && cell->parent() != sprite.get()) cell = cell->parent();
    if (!cell) return;
    const std::optional<GridCell> at = getLetterFromName(cell->name());
    if (!at) return;
    // Listening on the stage and not on the grid lets the drag go on, and end, outside the cells.
    listen(stage(), stage::EventType::Move, "mouseMove", [this](stage::Event& ev) { mouseMove(ev); });
    listen(stage(), stage::EventType::Release, "mouseUp", [this](stage::Event& ev) { mouseUp(ev); });
    // Both ends must be set before `updateDrag`, which measures from the first and keeps the
    // second when the pointer is on no usable cell.
    FirstLetter = *at;
    LastLetter = *at;
    startButton = cell;
    endButton = cell;
    updateDrag(e.stagePoint);
}

void WordSearch::mouseMove(stage::Event& e) { updateDrag(e.stagePoint); }

void WordSearch::mouseUp(stage::Event&) {
    checkForSolution();
    endDrag();
}

// Without this, pointer moves after the release would go on redrawing the band.
void WordSearch::endDrag() {
    unlisten(stage(), stage::EventType::Move, "mouseMove");
    unlisten(stage(), stage::EventType::Release, "mouseUp");
}

void WordSearch::updateDrag(stage::Point stagePoint) {
    if (stage::Clip* cell = cellAt(stagePoint))
        if (const std::optional<GridCell> at = getLetterFromName(cell->name())) {
            const int dc = at->column - FirstLetter.column, dr = at->row - FirstLetter.row;
            // Accepts a row, a column or an exact diagonal. From {0, 9}, the cell {6, 3} gives 6
            // and -6 and is taken; {5, 3} gives 5 and -6, so the band stays at the last valid end.
            if (dc == 0 || dr == 0 || std::abs(dc) == std::abs(dr)) {
                LastLetter = *at;
                endButton = cell;
            }
        }
    lineSprite->graphics().clear();
    drawBand(*lineSprite, kDragBandAlpha);
}

// Takes its ends from `FirstLetter` and `LastLetter`, so a found word's band must be drawn before
// another press changes them.
void WordSearch::drawBand(stage::Clip& layer, double alpha) {
    const stage::Point from = cellCentre(FirstLetter), to = cellCentre(LastLetter);
    stage::Graphics& g = layer.graphics();
    g.lineStyle(LINE_WIDTH, kBandColor, alpha);
    g.moveTo(from.x, from.y);
    g.lineTo(to.x, to.y);
}

void WordSearch::checkForSolution() {
    lineSprite->graphics().clear();
    for (std::size_t i = 0; i < solutionsArray.size(); ++i) {
        const HiddenWord& w = solutionsArray[i];
        // Only the end cells are compared, in either order; the letters between play no part.
        const bool forwards = compareLetters(w.first, FirstLetter) && compareLetters(w.second, LastLetter);
        const bool backwards = compareLetters(w.first, LastLetter) && compareLetters(w.second, FirstLetter);
        if (!forwards && !backwards) continue;
        drawBand(*solvedWords, kFoundBandAlpha);
        // `insert` reports false for an index already in the set, so dragging over the same word
        // twice counts once and the total is reached a single time.
        if (found.insert(i).second) {
            ++numOfClick;
            if (numOfClick == static_cast<int>(arr_wordtrue.size())) {
                showGood([this](stage::Event& e) { removegood(e); });
                if (fullAnswer)
                    if (stage::Clip* exit = fullAnswer->child(kExitButton)) exit->setMouseEnabled(true);
            }
        }
        return;
    }
}

// The count and the set must be emptied together: with old indices left in `found`, those words
// would no longer count and the total could not be reached.
void WordSearch::PlayAgain(stage::Event&) {
    solvedWords->graphics().clear();
    numOfClick = 0;
    found.clear();
}

void WordSearch::removegood(stage::Event&) { closeGood(); }

}  // namespace exercises
