// The line-matching pages, drawn from the catalogue rows the pages run on and from the course
// content source: a column of cards on the left, each with the round handle the learner drags
// (the item), and a column of partner cards on the right, each with the ring the handle is
// dropped on (the target), in an order that puts no partner beside its card.
#include <algorithm>
#include <cstddef>
#include <numeric>
#include <string>
#include <vector>

#include "ExerciseArt.h"
#include "MatchSource.h"
#include "Sections.h"
#include "exercises/drag/DragAndDrop.h"
#include "exercises/drag/LineCatalogue.h"

namespace content {

using namespace palette;
using namespace section;

namespace {

constexpr const char* kSticker = "LineSticker";
constexpr const char* kPictureFont = "Noto Color Emoji";

// The handles' column and the rings' column, either side of the page's middle.
constexpr double kHandleX = kCentre - 112, kRingX = kCentre + 112;
constexpr double kRowsBottom = 640, kWidestCard = 330, kCardGap = 14;
constexpr double kWordsY = 252;

struct Rows {
    double top, pitch;
    double y(std::size_t row) const { return top + pitch * (static_cast<double>(row) + 0.5); }
};

// Where partner n stands: rows taken as (k * n + s) mod count, with k coprime to the count and s
// chosen so that no partner stands level with its card.
std::size_t partnerRow(std::size_t n, std::size_t count) {
    std::size_t k = 1;
    for (std::size_t step : {3, 5, 7, 2})
        if (std::gcd(step, count) == 1) {
            k = step;
            break;
        }
    for (std::size_t s = 1; s < count; ++s) {
        bool fixed = false;
        for (std::size_t t = 0; t < count && !fixed; ++t) fixed = (k * t + s) % count == t;
        if (!fixed) return (k * n + s) % count;
    }
    return (n + 1) % count;
}

// Characters, not bytes: "\u266A" counts as one.
double length(const std::string& text) {
    return static_cast<double>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

double textSize(const std::string& text, double width, double largest) {
    const double fit = (width - 8) / (0.52 * std::max(length(text), 1.0));
    return std::clamp(fit, 16.0, largest);
}

struct CardLook {
    double height, textSize, pictureSize;
};

// Wide enough for its text at the look's size, beside its picture if it has one (see `textBox`).
double cardWidth(const match::Item& item, const CardLook& look) {
    double w = item.picture.empty() ? 16 : 32 + look.pictureSize;
    if (!item.text.empty()) w += 0.52 * look.textSize * length(item.text) + 8;
    return std::min(kWidestCard, std::max(w, look.height * 1.4));
}

// Where a card's text stands: the middle and width of its box, for a card `w` wide centred on `cx`.
struct TextBox {
    double middle, width;
};
TextBox textBox(const match::Item& item, double cx, double w, const CardLook& look) {
    if (item.picture.empty()) return {cx, w - 16};
    const double from = cx - w / 2 + 22 + look.pictureSize, to = cx + w / 2 - 10;
    return {(from + to) / 2, to - from};
}

// One text size for a column of cards `w` wide: the largest at which every card's text fits.
CardLook fitColumn(const std::vector<const match::Item*>& items, double w, CardLook look) {
    double size = look.textSize;
    for (const match::Item* item : items)
        if (!item->text.empty()) size = std::min(size, textSize(item->text, textBox(*item, 0, w, look).width, size));
    look.textSize = size;
    return look;
}

// A card of the page's art, its middle at (cx, cy): an open panel with a picture, a word or both.
void card(Symbol& page, const match::Item& item, double cx, double cy, double w, const CardLook& look) {
    page.shape({stroked(roundRect(cx - w / 2, cy - look.height / 2, w, look.height, 14, kPanel, 0.85), 3, kSky)});
    if (!item.picture.empty()) {
        const double px = item.text.empty() ? cx : cx - w / 2 + 12 + look.pictureSize / 2;
        art::label(page, match::emoji(item.picture), px, cy, look.pictureSize * 1.3,
                   {.size = look.pictureSize * 0.8, .font = kPictureFont});
    }
    if (item.text.empty()) return;
    const TextBox box = textBox(item, cx, w, look);
    art::label(page, item.text, box.middle, cy, box.width, {.size = look.textSize, .bold = true});
}

}  // namespace

void writeKindLibrary(ModuleFile& m, const exercises::LinePage&) {
    Symbol& sticker = m.symbol(kSticker);
    sticker.shape({stroked(ellipse(-15, -15, 30, 30, kSun), 3, kInk)});
    art::label(sticker, "\u2B50", 0, 0, 30, {.size = 18, .font = kPictureFont});
}

// The page's symbols are named after its class, unique within the module. Its art comes first in
// the child order, then its `d` clips and word-sound buttons, then the rings and the handles, so
// the connector layers inserted at `lineDepth` lie among the cards and beneath every control.
void writeExercisePage(ModuleFile& m, Symbol& navigator, int frame, const exercises::LinePage& row,
                       Recordings& recordings) {
    const std::string cls(row.className);
    const match::PageContent c = match::pageContent(row);
    navigator.instance("Page_" + cls, cls, 0, 0)["frames"] = {frame, frame};
    Symbol& page = m.symbol("Page_" + cls, cls);
    art::label(page, c.instruction, kCentre, 136, 900, {.size = 34, .bold = true});
    art::label(page, unitLine(row.unit), kCentre, 176, 900, {.size = 24, .color = kBerry});

    const std::size_t n = c.pairs.size();
    const bool words = !c.words.empty();
    const double top = words ? 296 : 214;
    const double pitch = std::min(100.0, (kRowsBottom - top) / static_cast<double>(n));
    // Fewer rows than fill the space stand in its middle.
    const Rows rows{top + (kRowsBottom - top - pitch * static_cast<double>(n)) / 2, pitch};
    const CardLook look{std::min(76.0, rows.pitch - 8), std::min(28.0, rows.pitch * 0.5),
                        std::min(56.0, rows.pitch - 16)};
    // Small enough that a handle on one ring reaches neither neighbouring ring.
    const double handle = std::clamp(rows.pitch * 0.28, 10.0, 20.0), ring = std::clamp(rows.pitch * 0.36, 14.0, 26.0);

    double left = 0, right = 0;
    std::vector<const match::Item*> items, targets;
    for (const match::Pair& p : c.pairs) {
        left = std::max(left, cardWidth(p.item, look));
        right = std::max(right, cardWidth(p.target, look));
        items.push_back(&p.item);
        targets.push_back(&p.target);
    }
    const CardLook itemLook = fitColumn(items, left, look), targetLook = fitColumn(targets, right, look);
    for (std::size_t i = 0; i < n; ++i) {
        const double y = rows.y(i);
        card(page, c.pairs[i].item, kHandleX - handle - kCardGap - left / 2, y, left, itemLook);
        // Where the handle waits, so a connector starts from a mark when its handle has left.
        page.shape({art::outlineOnly(
            ellipse(kHandleX - handle - 4, y - handle - 4, 2 * handle + 8, 2 * handle + 8, kPanel), 2, kInk)});
    }
    for (std::size_t t = 0; t < n; ++t)
        card(page, c.pairs[t].target, kRingX + ring + kCardGap + right / 2, rows.y(partnerRow(t, n)), right,
             targetLook);

    for (int k = 0; k < row.placedD.count; ++k)
        page.instance(kSticker, "d" + std::to_string(row.placedD.first + k), 820 + 36 * k, 176);

    if (row.wordSounds) {
        const auto count = static_cast<double>(c.words.size());
        const double w = std::min(150.0, (900 - (count - 1) * 12) / count);
        for (std::size_t b = 0; b < c.words.size(); ++b) {
            const std::string symbol = cls + "_word" + std::to_string(b);
            const std::string label = "\u266A " + c.words[b];
            art::button(m, symbol, label,
                        {.width = w, .height = 52, .labelSize = textSize(label, w, 24), .face = kSky});
            page.instance(symbol, "word" + std::to_string(b),
                          kCentre + (static_cast<double>(b) - (count - 1) / 2) * (w + 12), kWordsY);
            recordings.add(m,
                           "sounds/" + std::string(row.wordSounds->folder) + "/word" +
                               std::to_string(row.wordSounds->firstFile + static_cast<int>(b)) + ".mp3",
                           c.words[b]);
        }
    }

    const std::string ringSymbol = cls + "_ring", handleSymbol = cls + "_handle";
    Json ringFace = ellipse(-ring, -ring, 2 * ring, 2 * ring, kPanel);
    ringFace["fillAlpha"] = 0.6;
    m.symbol(ringSymbol).shape({stroked(std::move(ringFace), 3, kInk)});
    m.symbol(handleSymbol).shape({stroked(ellipse(-handle, -handle, 2 * handle, 2 * handle, kSun), 3, kInk)});
    for (std::size_t t = 0; t < n; ++t)
        page.instance(ringSymbol, exercises::dropName(t), kRingX, rows.y(partnerRow(t, n)));
    for (std::size_t i = 0; i < n; ++i) page.instance(handleSymbol, exercises::dragName(i), kHandleX, rows.y(i));
    exercise::placeButtons(page);
}

}  // namespace content
