// The word-search page of unit 5's workbook through its real module file: the grid built anew on
// every entry, words found by real drags from either end, drags that find nothing, the band's end
// held on the start cell's lines, the count of distinct words, `Good` and try-again.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "OtherPage.h"
#include "exercises/other/WordSearch.h"
#include "stage/PushButton.h"

namespace {

using exercises::GridCell;
using exercises::WordSearch;
using othertest::OtherPage;

class WordSearchPage : public OtherPage {
public:
    WordSearchPage() : OtherPage(5, "workbook", "Symbol1copy9_41") {}

    WordSearch& engine() { return script<WordSearch>(); }
    // A `GridCell` is column first, then row, while the grids are indexed row first. A missing
    // cell throws with its name, which fails the test at once instead of passing on a null
    // pointer.
    stage::Clip& cell(GridCell c) {
        stage::Clip* found = engine().sprite->child(exercises::cellName(c));
        if (!found) throw std::runtime_error("no cell " + exercises::cellName(c));
        return *found;
    }
    // A point to aim the pointer at. The points a band is drawn through are compared with the
    // engine's `cellCentre` instead.
    stage::Point centreOf(GridCell c) { return h.aim(cell(c)); }
    // Presses on `from`, moves through `via` to `to` a tick at a time, and releases at the last point.
    void drag(GridCell from, std::vector<stage::Point> via) {
        h.press(cell(from));
        for (const stage::Point p : via) {
            h.moveTo(p);
            h.tick();
        }
        // With no points in `via` the pointer is released on the cell it pressed.
        h.releaseAt(via.empty() ? centreOf(from) : via.back());
    }
    // The pointer jumps to the last cell in one move and never visits those between, so the engine
    // has to work out the letters from the two ends.
    void drag(GridCell from, GridCell to) { drag(from, {centreOf(to)}); }
    void find(const exercises::HiddenWord& w) { drag(w.first, w.second); }
    // Bands of found words and the band being dragged are separate drawings. Both getters return
    // the live lists, which change as the engine draws.
    const std::vector<stage::Primitive>& foundBands() { return engine().solvedWords->graphics().primitives(); }
    const std::vector<stage::Primitive>& dragBand() { return engine().lineSprite->graphics().primitives(); }
    std::vector<std::string> labels() {
        std::vector<std::string> out;
        // Labels are listed row by row, so the cell in column 3 of row 4 is at index 43.
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 10; ++c) out.push_back(static_cast<stage::PushButton&>(cell({c, r})).label());
        return out;
    }
    const exercises::WordSearchPage& row() { return engine().row(); }
};

// Takes the column before the row, as `GridCell` does, and swaps them for the index.
bool isFixed(const exercises::WordSearchPage& row, int c, int r) {
    return row.grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] != exercises::kRandomCell;
}

TEST(WordSearch, EachEntryDrawsTheRandomCellsAnewAndKeepsTheFixedOnes) {
    WordSearchPage p;
    const std::vector<std::string> first = p.labels();
    int fixed = 0;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) {
            const std::string& label = first[static_cast<std::size_t>(r * 10 + c)];
            ASSERT_EQ(label.size(), 1u);
            EXPECT_TRUE(label[0] >= 'a' && label[0] <= 'z') << label;
            // The engine's own letters must match what the buttons show, or a word could be judged
            // on letters the learner does not see.
            EXPECT_EQ(p.engine().wordGridArray[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)], label);
            if (isFixed(p.row(), c, r)) {
                ++fixed;
                EXPECT_EQ(label[0], p.row().grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
            }
        }
    // 45 fixed cells of 100 leave 55 to be drawn at random.
    EXPECT_EQ(fixed, 45);
    // A cell stands at its column and row times this size: column 3, row 4 gives 150 and 200.
    EXPECT_EQ(p.engine().buttonSize, 50);
    EXPECT_EQ(p.cell({3, 4}).x(), 150);
    EXPECT_EQ(p.cell({3, 4}).y(), 200);
    // `rfind` from position 0 matches only at the start, so the font name may go on after this
    // prefix.
    EXPECT_EQ(p.engine().buttonTextFormat.font.rfind("Sassoon Infant Std", 0), 0u);

    // Try-again keeps the letters; leaving the page and coming back draws new ones.
    p.click("againBtn");
    EXPECT_EQ(p.labels(), first);
    // Going to the next page and back makes a new entry. `engine()` asks the driver for the script
    // on each call, so `labels()` then reads the page as it is now.
    p.h.click("loader/container_mc/next_mc");
    p.h.click("loader/container_mc/back_mc");
    const std::vector<std::string> again = p.labels();
    int changed = 0;
    for (std::size_t i = 0; i < again.size(); ++i) {
        if (isFixed(p.row(), static_cast<int>(i % 10), static_cast<int>(i / 10)))
            EXPECT_EQ(again[i], first[i]);
        else
            changed += again[i] != first[i];
    }
    // An even draw from 26 letters would repeat about two of the 55 random cells, so more than 30
    // changes leaves wide room for chance.
    EXPECT_GT(changed, 30);
}

TEST(WordSearch, EveryWordIsFoundFromEitherEnd) {
    for (std::size_t w = 0; w < 6; ++w)
        for (const bool backwards : {false, true}) {
            SCOPED_TRACE("word " + std::to_string(w) + (backwards ? " backwards" : ""));
            // A new page for each of the twelve drags, so the count and the list of bands both
            // start empty.
            WordSearchPage p;
            const exercises::HiddenWord& word = p.row().solutions[w];
            p.drag(backwards ? word.second : word.first, backwards ? word.first : word.second);
            EXPECT_EQ(p.engine().numOfClick, 1);
            // The release clears the dragged band, and the found word is drawn into the other
            // list.
            EXPECT_TRUE(p.dragBand().empty());
            ASSERT_EQ(p.foundBands().size(), 1u);
            const stage::Primitive& band = p.foundBands()[0];
            ASSERT_TRUE(band.stroke);
            EXPECT_EQ(band.stroke->width, 35);
            EXPECT_DOUBLE_EQ(band.stroke->color.a, 0.25);
            const stage::Point from = p.engine().cellCentre(backwards ? word.second : word.first);
            // The band starts where the press was, so a backwards drag starts it at the word's
            // last letter.
            EXPECT_EQ(band.points.front(), from);
        }
}

TEST(WordSearch, PartialOverlongAndOneCellDragsFindNothing) {
    struct Case {
        const char* what;
        GridCell from, to;
    };
    // Each drag just misses a word. Column 5 from row 1 to 7 covers seven of the eight letters of
    // "basement", and row 4 from column 0 to 6 covers seven cells where "garage" has six.
    const Case cases[] = {
        {"part of basement", {5, 1}, {5, 7}},
        {"garage and one more", {0, 4}, {6, 4}},
        {"one cell", {0, 4}, {0, 4}},
        {"letters that spell nothing", {0, 0}, {9, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WordSearchPage p;
        p.drag(c.from, c.to);
        EXPECT_EQ(p.engine().numOfClick, 0);
        EXPECT_TRUE(p.foundBands().empty());
        // The dragged band must go even when nothing was found.
        EXPECT_TRUE(p.dragBand().empty());
    }
}

TEST(WordSearch, ThePointerOffTheStartCellsLinesLeavesTheEndWhereItWas) {
    WordSearchPage p;
    p.h.press(p.cell({0, 4}));
    ASSERT_EQ(p.dragBand().size(), 1u);  // at the press, a band on the start cell alone
    // No tick follows the move, so the band has to be redrawn by the move itself.
    p.h.moveTo(p.centreOf({5, 4}));
    const stage::Point garageEnd = p.engine().cellCentre({5, 4});
    EXPECT_EQ(p.dragBand().back().points.back(), garageEnd);
    // While it is dragged the band is more opaque, 0.6 against the 0.25 of a found word.
    EXPECT_DOUBLE_EQ(p.dragBand().back().stroke->color.a, 0.6);
    p.h.moveTo(p.centreOf({7, 6}));  // two rows down, seven columns on: no line of the start cell
    EXPECT_EQ(p.dragBand().back().points.back(), garageEnd);
    EXPECT_EQ(p.engine().LastLetter, (GridCell{5, 4}));
    // The release is judged by the last end held, column 5 of row 4, and not by the cell under the
    // pointer, so "garage" is still found.
    p.h.releaseAt(p.centreOf({7, 6}));
    EXPECT_EQ(p.engine().numOfClick, 1);
}

TEST(WordSearch, AReleaseOffTheGridEndsTheDrag) {
    WordSearchPage p;
    // The drag passes the end of "garage" and is let go beside the grid; the end held before still
    // counts.
    p.drag({0, 4}, {p.centreOf({5, 4}), {40, 400}});
    EXPECT_EQ(p.engine().numOfClick, 1);
    // The drag listens on the stage, which is how a release outside the cells reaches it. Both
    // listeners must be gone afterwards, or the next move would draw a band with no button
    // pressed.
    EXPECT_FALSE(p.h.stage().hasListener(stage::EventType::Move, "mouseMove"));
    EXPECT_FALSE(p.h.stage().hasListener(stage::EventType::Release, "mouseUp"));
    p.h.moveTo(p.centreOf({2, 2}));
    EXPECT_TRUE(p.dragBand().empty());
}

TEST(WordSearch, SixDistinctWordsBringOneGoodAndTryAgainStartsTheCountAgain) {
    WordSearchPage p;
    const auto& words = p.row().solutions;
    for (std::size_t w = 0; w < 5; ++w) p.find(words[w]);
    // Bands and count part here: six bands, but five distinct words. If repeats counted, `Good`
    // would come one word too early.
    p.find(words[2]);  // again: drawn again, not counted again
    EXPECT_EQ(p.engine().numOfClick, 5);
    EXPECT_EQ(p.foundBands().size(), 6u);
    EXPECT_EQ(p.good(), nullptr);

    p.find(words[5]);
    ASSERT_NE(p.good(), nullptr);
    stage::Clip* first = p.good();
    EXPECT_TRUE(othertest::standsAt(*first, {55, 85}));
    // `Good` must be the last child, drawn above the grid and its bands.
    EXPECT_EQ(p.d.page().childIndex(*first), p.d.page().numChildren() - 1);

    // Closed, it is only hidden; a word found again brings no further `Good`.
    p.close(first);
    // `good()` returns only a visible popup, so null here does not mean it was removed; the parent
    // shows that it is still on the page.
    EXPECT_EQ(p.good(), nullptr);
    EXPECT_EQ(first->parent(), &p.d.page());
    // All six words are already found, so this drag must neither replace the held `Good` nor show
    // it again.
    p.find(words[0]);
    EXPECT_EQ(p.exercise().fullAnswer.get(), first);
    EXPECT_FALSE(first->visible());

    // Try-again clears the bands and the count and leaves the hidden `Good` where it is.
    p.click("againBtn");
    EXPECT_TRUE(p.foundBands().empty());
    EXPECT_EQ(p.engine().numOfClick, 0);
    EXPECT_EQ(first->parent(), &p.d.page());
    // The words found before try-again must count anew, or this second round would never reach
    // six.
    for (const auto& w : words) p.find(w);
    ASSERT_NE(p.good(), nullptr);
    // The second round brings a popup of its own instead of showing the hidden one again.
    EXPECT_NE(p.good(), first);
}

TEST(WordSearch, TryAgainAnswersUnderAnOpenGood) {
    WordSearchPage p;
    for (const auto& w : p.row().solutions) p.find(w);
    stage::Clip* good = p.good();
    ASSERT_NE(good, nullptr);
    // The popup takes the mouse only inside its own box: try-again beside it takes the click, and
    // `Good` stays open.
    p.click("againBtn");
    EXPECT_TRUE(p.foundBands().empty());
    EXPECT_EQ(p.engine().numOfClick, 0);
    EXPECT_EQ(p.good(), good);
    p.close(good);
    EXPECT_EQ(p.good(), nullptr);
}

TEST(WordSearch, TryAgainTakesClicksBeforeAnyWordIsFound) {
    WordSearchPage p;
    EXPECT_TRUE(p.at("againBtn").hasListener(stage::EventType::Click, "PlayAgain"));
    // The hand cursor shows that the button takes the mouse from the start, unlike on the typing
    // pages, where try-again is disabled once it has been used.
    EXPECT_EQ(p.h.stage().cursorAt(p.h.aim(p.at("againBtn"))), stage::Cursor::Hand);
    p.click("againBtn");
    EXPECT_EQ(p.engine().numOfClick, 0);
    EXPECT_TRUE(p.foundBands().empty());
    // This page has no check button, since the sixth distinct word brings `Good` by itself.
    EXPECT_EQ(p.d.tryAt("checkBtn"), nullptr);
}

}  // namespace
