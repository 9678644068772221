// The drag-and-drop pages of the activities, review and workbook modules, drawn from the same
// catalogue rows the pages run on and from the course content source: word cards that snap onto
// pictures or onto the start of a sentence's ending, and the category-sort page's two groups.
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "ExerciseArt.h"
#include "PageArt.h"
#include "Sections.h"
#include "exercises/drag/CategorySort.h"
#include "exercises/drag/DragAndDrop.h"

namespace content {

using namespace palette;
using namespace section;

namespace {

// A card's label shrinks to keep long words inside the card.
double labelSize(const std::string& text, double width, double largest) {
    return pageart::fittedSize(text, width - 14, largest, 16);
}

struct Box {
    double w, h;
};

// A word card drawn from its origin; `margin` widens it on both sides beyond the slot it snaps to,
// so an item on a close neighbour still reaches its own slot. Its bounds are the card itself.
void card(Symbol& s, const std::string& text, Box slot, double margin, std::uint32_t face) {
    const double w = slot.w + 2 * margin;
    s.shape({stroked(roundRect(-margin + 1.5, 1.5, w - 3, slot.h - 3, 12, face), 3, kInk)});
    art::label(s, text, slot.w / 2, slot.h / 2, w - 10, {.size = labelSize(text, w, 26), .bold = true});
}

// An empty slot to drop a card on, dashed in spirit: a pale panel with a sky outline.
Json slotShape(Box slot) { return stroked(roundRect(1.5, 1.5, slot.w - 3, slot.h - 3, 12, kPanel, 0.6), 3, kSky); }

void drawItem(ModuleFile& m, const std::string& symbol, const std::string& text, Box slot, double margin,
              bool placedLook) {
    Symbol& s = m.symbol(symbol, {}, placedLook ? 2 : 1);
    if (!placedLook) {
        card(s, text, slot, margin, kSun);
        return;
    }
    // Frame 1 at home, frame 2 while it sits on a target: green, with a tick.
    const double w = slot.w + 2 * margin;
    const double size = labelSize(text, w, 26);
    s.shape({stroked(roundRect(-margin + 1.5, 1.5, w - 3, slot.h - 3, 12, kSun), 3, kInk)})["frames"] = {1, 1};
    s.shape({stroked(roundRect(-margin + 1.5, 1.5, w - 3, slot.h - 3, 12, kLeaf), 3, kInk),
             art::line({{slot.w - 4, slot.h * 0.5}, {slot.w + 2, slot.h * 0.72}, {slot.w + margin - 4, slot.h * 0.22}},
                       4)})["frames"] = {2, 2};
    art::label(s, text, slot.w / 2, slot.h / 2, w - 10, {.size = size, .bold = true});
}

void pageTitle(Symbol& page, const std::string& task, int unit) {
    art::label(page, task, kCentre, 136, 940, {.size = pageart::fittedSize(task, 940, 34), .bold = true});
    art::label(page, unitLine(unit), kCentre, 176, 900, {.size = 24, .color = kBerry});
}

// Where the sorting page's card n waits: the home places taken in a mixed order.
std::size_t homeOf(std::size_t n, std::size_t count) { return (count - 1 - n + count / 2) % count; }

// --- words onto pictures ---

constexpr Box kPictureSlot{140, 44};
constexpr double kPictureGap = 18, kCardMargin = 8, kCloseGap = 4, kPictureH = 78;

// Targets in rows of up to six, a picture above each slot. On pages of eight or more items the
// last two targets stand close: an item on one of them also reaches the other, so the snap chain
// and "on a neighbour but still on its own" can happen there.
void writePicturePage(ModuleFile& m, Symbol& page, const exercises::DragPage& row, const PageContent& c,
                      const CourseSource& source) {
    const std::string cls(row.className);
    const std::size_t n = c.pairs.size();
    const std::size_t cols = n <= 6 ? n : (n + 1) / 2;
    const bool closePair = n >= 8;
    const double rowW = static_cast<double>(cols) * kPictureSlot.w + static_cast<double>(cols - 1) * kPictureGap;
    const double left = kCentre - rowW / 2;
    const double top = n <= 6 ? 300 : 280;
    for (std::size_t t = 0; t < n; ++t) {
        const std::string symbol = cls + "_drop" + std::to_string(t);
        Symbol& target = m.symbol(symbol);
        target.shape({slotShape(kPictureSlot)});
        pageart::picture(target, source, c.pairs[t].target.picture, c.pairs[t].item.text, kPictureSlot.w / 2,
                         -kPictureH / 2 - 2, kPictureH - 8);
        const std::size_t r = t / cols, col = t % cols;
        double x = left + static_cast<double>(col) * (kPictureSlot.w + kPictureGap);
        if (closePair && t == n - 1) x -= kPictureGap - kCloseGap;
        page.instance(symbol, exercises::dropName(t), x,
                      top + static_cast<double>(r) * (kPictureSlot.h + kPictureH + 20));
    }
    // The cards wait in rows below the targets.
    const std::size_t rows = (n + cols - 1) / cols;
    const double homeTop = top + static_cast<double>(rows) * (kPictureSlot.h + kPictureH + 20) - 40;
    for (std::size_t i = 0; i < n; ++i) {
        const std::string symbol = cls + "_drag" + std::to_string(i);
        drawItem(m, symbol, c.pairs[i].item.text, kPictureSlot, kCardMargin, row.placedLook);
        const std::size_t h = exercise::scatteredPlace(i, n, cols);
        page.instance(symbol, exercises::dragName(i),
                      left + static_cast<double>(h % cols) * (kPictureSlot.w + kPictureGap),
                      homeTop + static_cast<double>(h / cols) * (kPictureSlot.h + 14));
    }
}

// --- sentences onto their endings ---

constexpr Box kSentenceSlot{270, 46};
constexpr double kSentenceLeft = 60, kSlotLeft = 370, kEndingLeft = 652, kEndingW = 340, kRowPitch = 64;

// One row per sentence: the cards wait on the left, each row's slot stands before its ending.
void writeEndingPage(ModuleFile& m, Symbol& page, const exercises::DragPage& row, const PageContent& c) {
    const std::string cls(row.className);
    const std::size_t n = c.pairs.size();
    const double top = 236 + (6 - static_cast<double>(n)) * kRowPitch / 2;
    for (std::size_t t = 0; t < n; ++t) {
        const std::string symbol = cls + "_drop" + std::to_string(t);
        Symbol& target = m.symbol(symbol);
        target.shape({slotShape(kSentenceSlot)});
        page.instance(symbol, exercises::dropName(t), kSlotLeft, top + static_cast<double>(t) * kRowPitch);
        const std::string& ending = c.pairs[t].target.text;
        art::label(page, ending, kEndingLeft + kEndingW / 2,
                   top + static_cast<double>(t) * kRowPitch + kSentenceSlot.h / 2, kEndingW,
                   {.size = labelSize(ending, kEndingW, 26), .align = "left"});
    }
    for (std::size_t i = 0; i < n; ++i) {
        const std::string symbol = cls + "_drag" + std::to_string(i);
        drawItem(m, symbol, c.pairs[i].item.text, kSentenceSlot, 0, row.placedLook);
        page.instance(symbol, exercises::dragName(i), kSentenceLeft,
                      top + static_cast<double>(exercise::scatteredPlace(i, n, n)) * kRowPitch);
    }
}

// --- the category-sort page ---

constexpr Box kSortCard{176, 40}, kSortSlot{196, 42};
constexpr double kGroupW = 460, kGroupTop = 316, kSlotPitchY = 50;

// The ten cards wait in two rows at the top; below stand the two named groups of ten slots, in
// two columns of five.
void writeCategoryPage(ModuleFile& m, Symbol& page, const exercises::DragPage& row, const PageContent& c) {
    const std::string cls(row.className);
    for (int g = 0; g < exercises::kCategories; ++g) {
        const double gx = g == 0 ? kCentre - 12 - kGroupW : kCentre + 12;
        page.shape({art::outlineOnly(roundRect(gx, kGroupTop, kGroupW, 330, 22, kPanel), 3, g == 0 ? kSky : kLeaf)});
        art::label(page, c.categories[static_cast<std::size_t>(g)].name, gx + kGroupW / 2, kGroupTop + 28, kGroupW - 20,
                   {.size = 28, .bold = true});
        const std::string symbol = cls + "_slot" + std::to_string(g);
        m.symbol(symbol).shape({slotShape(kSortSlot)});
        for (int s = 0; s < exercises::kSlotsPerCategory; ++s)
            page.instance(symbol, exercises::slotName(g, s), gx + 24 + (s / 5) * (kSortSlot.w + 20),
                          kGroupTop + 60 + (s % 5) * kSlotPitchY);
    }
    std::vector<std::size_t> next(static_cast<std::size_t>(exercises::kCategories), 0);
    const std::size_t n = exercises::kDragQuestion.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto category = static_cast<std::size_t>(exercises::kDragQuestion[i]);
        const std::string& word = c.categories[category].words[next[category]++];
        const std::string symbol = cls + "_drag" + std::to_string(i);
        drawItem(m, symbol, word, kSortCard, 0, false);
        const std::size_t h = homeOf(i, n);
        page.instance(symbol, exercises::dragName(i), 44 + static_cast<double>(h % 5) * (kSortCard.w + 14),
                      206 + static_cast<double>(h / 5) * (kSortCard.h + 12));
    }
}

}  // namespace

void writeKindLibrary(ModuleFile&, const exercises::DragPage&, const CourseSource&) {}

// The page's symbols are named after its class, unique within the module. Targets come before
// items in the child order, so a card sitting on a target takes the press.
void writeExercisePage(ModuleFile& m, Symbol& navigator, int frame, const exercises::DragPage& row,
                       const CourseSource& source, Recordings&) {
    const std::string cls(row.className);
    const PageContent& c = source.page(row.unit, row.section, row.className);
    navigator.instance("Page_" + cls, cls, 0, 0)["frames"] = {frame, frame};
    Symbol& page = m.symbol("Page_" + cls, cls);
    pageTitle(page, c.instruction, row.unit);
    if (row.categorySort)
        writeCategoryPage(m, page, row, c);
    else if (!c.pairs.front().target.picture.empty())
        writePicturePage(m, page, row, c, source);
    else
        writeEndingPage(m, page, row, c);
    exercise::placeButtons(page);
}

}  // namespace content
