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
#include "exercises/drag/DragCatalogue.h"
#include "exercises/drag/DragNames.h"

namespace content {

using namespace palette;
using namespace section;

namespace {

struct Box {
    double w, h;
};

// How a page draws its cards: each one `card` big, `inset` from the origin it snaps by, inside
// the slot it snaps onto; one text size for every card of the page.
struct CardLook {
    Box card;
    double insetX = 0, insetY = 0, textSize = 26;
    bool placedLook = false;
};

// Room at the right end of a placed-look card for its tick, kept on both sides so the word
// stays in the card's middle.
constexpr double kTickRoom = 30, kCardPadding = 7;

// The one size for the cards of a page: the largest at which the longest card fits its card.
CardLook cardLook(Box card, const std::vector<std::string>& texts, bool placedLook, double largest = 26) {
    CardLook look{.card = card, .placedLook = placedLook};
    const double room = card.w - 2 * (placedLook ? kTickRoom : kCardPadding);
    look.textSize = pageart::sharedSize(texts, room, largest, 16);
    return look;
}

// An empty slot to drop a card on, dashed in spirit: a pale panel with a sky outline.
Json slotShape(Box slot) { return stroked(roundRect(1.5, 1.5, slot.w - 3, slot.h - 3, 12, kPanel, 0.6), 3, kSky); }

// A word card; on a placed-look page frame 1 at home, frame 2 while it sits on a target: green,
// with a tick at its right end. Its bounds are the card itself.
void drawItem(ModuleFile& m, const std::string& symbol, const std::string& text, const CardLook& look) {
    Symbol& s = m.symbol(symbol, {}, look.placedLook ? 2 : 1);
    const double x = look.insetX, y = look.insetY, w = look.card.w, h = look.card.h;
    auto face = [&](std::uint32_t colour) {
        return stroked(roundRect(x + 1.5, y + 1.5, w - 3, h - 3, 12, colour), 3, kInk);
    };
    if (!look.placedLook) {
        s.shape({face(kSun)});
    } else {
        s.shape({face(kSun)})["frames"] = {1, 1};
        s.shape(
            {face(kLeaf), art::line({{x + w - 26, y + h * 0.5}, {x + w - 19, y + h * 0.72}, {x + w - 8, y + h * 0.24}},
                                    4)})["frames"] = {2, 2};
    }
    const double room = w - 2 * (look.placedLook ? kTickRoom : kCardPadding);
    art::label(s, text, x + w / 2, y + h / 2, room, {.size = look.textSize, .bold = true});
}

void pageTitle(Symbol& page, const std::string& task, int unit) {
    art::label(page, task, kCentre, 136, 940, {.size = pageart::fittedSize(task, 940, 34), .bold = true});
    art::label(page, unitLine(unit), kCentre, 176, 900, {.size = 24, .color = kBerry});
}

// Where the sorting page's card n waits: the home places taken in a mixed order.
std::size_t homeOf(std::size_t n, std::size_t count) { return (count - 1 - n + count / 2) % count; }

// --- words onto pictures ---

constexpr double kSlotH = 44, kPictureGap = 18, kRowGap = 24, kHomeGap = 40;
constexpr double kBodyTop = 200, kBodyBottom = 660, kBodyW = 930;

// Targets in one row of up to six, else in two rows, a picture above each slot; the cards wait
// in as many rows below. Pages of few items take wider slots and larger pictures, and the whole
// stands in the middle of the space under the title. A card is exactly as big as its slot and
// neighbours stand apart, so a card on its own target reaches no other.
void writePicturePage(ModuleFile& m, Symbol& page, const exercises::DragPage& row, const PageContent& c,
                      const CourseSource& source) {
    const std::string cls(row.className);
    const std::size_t n = c.pairs.size();
    const std::size_t cols = n <= 6 ? n : (n + 1) / 2, rows = (n + cols - 1) / cols;
    const double columns = static_cast<double>(cols), rowCount = static_cast<double>(rows);
    const bool few = n <= 4;
    const double gap = few ? 2 * kPictureGap : kPictureGap;
    const Box slot{std::min(240.0, (kBodyW - (columns - 1) * gap) / columns), few ? 54 : kSlotH};
    const double pictureH = rows == 1 ? std::min(slot.w - 20, 140.0) : 78;
    const double pitch = pictureH + 4 + slot.h + kRowGap, homePitch = slot.h + 14;
    const double height = rowCount * pitch - kRowGap + kHomeGap + rowCount * homePitch - 14;
    const double top = kBodyTop + (kBodyBottom - kBodyTop - height) / 2 + pictureH + 4;
    const double rowW = columns * slot.w + (columns - 1) * gap;
    const double left = kCentre - rowW / 2;
    for (std::size_t t = 0; t < n; ++t) {
        const std::string symbol = cls + "_drop" + std::to_string(t);
        Symbol& target = m.symbol(symbol);
        target.shape({slotShape(slot)});
        pageart::picture(target, source, c.pairs[t].target.picture, c.pairs[t].item.text, slot.w / 2, -pictureH / 2 - 4,
                         pictureH);
        page.instance(symbol, exercises::dropName(t), left + static_cast<double>(t % cols) * (slot.w + gap),
                      top + static_cast<double>(t / cols) * pitch);
    }
    std::vector<std::string> texts;
    for (const Pair& p : c.pairs) texts.push_back(p.item.text);
    const CardLook look = cardLook(slot, texts, row.placedLook, few ? 30 : 26);
    const double homeTop = top + (rowCount - 1) * pitch + slot.h + kHomeGap;
    for (std::size_t i = 0; i < n; ++i) {
        const std::string symbol = cls + "_drag" + std::to_string(i);
        drawItem(m, symbol, texts[i], look);
        const std::size_t h = exercise::scatteredPlace(i, n, cols);
        page.instance(symbol, exercises::dragName(i), left + static_cast<double>(h % cols) * (slot.w + gap),
                      homeTop + static_cast<double>(h / cols) * homePitch);
    }
}

// --- sentences onto their endings ---

constexpr double kSentenceLeft = 60, kSlotLeft = 370, kEndingLeft = 652, kEndingW = 340, kRowsHeight = 384;

// One row per sentence: the cards wait on the left, each row's slot stands before its ending.
// Six rows fill the space under the title; fewer stand further apart, with taller cards, in
// its middle.
void writeEndingPage(ModuleFile& m, Symbol& page, const exercises::DragPage& row, const PageContent& c) {
    const std::string cls(row.className);
    const std::size_t n = c.pairs.size();
    const double pitch = std::min(96.0, kRowsHeight / static_cast<double>(n));
    const Box slot{270, std::min(60.0, pitch - 18)};
    const double top = 236 + (kRowsHeight - pitch * static_cast<double>(n)) / 2;
    std::vector<std::string> texts, endings;
    for (const Pair& p : c.pairs) {
        texts.push_back(p.item.text);
        endings.push_back(p.target.text);
    }
    const double largest = slot.h >= 60 ? 30 : 26;
    const double endingSize = pageart::sharedSize(endings, kEndingW, largest, 16);
    for (std::size_t t = 0; t < n; ++t) {
        const std::string symbol = cls + "_drop" + std::to_string(t);
        const double y = top + static_cast<double>(t) * pitch;
        m.symbol(symbol).shape({slotShape(slot)});
        page.instance(symbol, exercises::dropName(t), kSlotLeft, y);
        art::label(page, endings[t], kEndingLeft + kEndingW / 2, y + slot.h / 2, kEndingW,
                   {.size = endingSize, .align = "left"});
    }
    const CardLook look = cardLook(slot, texts, row.placedLook, largest);
    for (std::size_t i = 0; i < n; ++i) {
        const std::string symbol = cls + "_drag" + std::to_string(i);
        drawItem(m, symbol, texts[i], look);
        page.instance(symbol, exercises::dragName(i), kSentenceLeft,
                      top + static_cast<double>(exercise::scatteredPlace(i, n, n)) * pitch);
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
    std::vector<std::string> words;
    for (std::size_t i = 0; i < n; ++i) {
        const auto category = static_cast<std::size_t>(exercises::kDragQuestion[i]);
        words.push_back(c.categories[category].words[next[category]++]);
    }
    // A card snaps origin onto origin, so it is drawn in the middle of a slot's box.
    CardLook look = cardLook(kSortCard, words, false);
    look.insetX = (kSortSlot.w - kSortCard.w) / 2;
    look.insetY = (kSortSlot.h - kSortCard.h) / 2;
    for (std::size_t i = 0; i < n; ++i) {
        const std::string symbol = cls + "_drag" + std::to_string(i);
        drawItem(m, symbol, words[i], look);
        const std::size_t h = homeOf(i, n);
        page.instance(symbol, exercises::dragName(i),
                      44 - look.insetX + static_cast<double>(h % 5) * (kSortCard.w + 14),
                      206 - look.insetY + static_cast<double>(h / 5) * (kSortCard.h + 12));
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
