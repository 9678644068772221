// The line-matching pages, drawn from the catalogue rows the pages run on and from the course
// content source: a column of cards on the left, each with the round handle the learner drags
// (the item), and a column of partner cards on the right, each with the ring the handle is
// dropped on (the target), in an order that puts no partner level with its card; on pages with
// word sounds, a bank of word-sound buttons above them.
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "ExerciseArt.h"
#include "PageArt.h"
#include "Sections.h"
#include "exercises/drag/DragNames.h"
#include "exercises/drag/LineCatalogue.h"

namespace content {

using namespace palette;
using namespace section;

namespace {

constexpr const char* kSticker = "LineSticker";

constexpr double kRowsBottom = 648, kCardGap = 14, kCardPad = 8;
constexpr double kWordsTop = 204, kWordGap = 10, kWordRowsWidth = 940;
// The smallest picture a card shows: rows too close for it stand in two blocks side by side,
// their middles this far apart.
constexpr double kBlockDistance = 480;

// The rows of the page, in one block in the page's middle or in two blocks side by side, each
// block its handles' column and its rings' column either side of its middle.
struct Layout {
    double top, pitch;
    std::size_t blocks, perBlock;
    double handleGap;  // from the middle of a block's rows to its handles and to its rings
    double span;       // the widest a block stands, its cards included

    std::size_t block(std::size_t n) const { return n / perBlock; }
    std::size_t count(std::size_t b, std::size_t n) const { return std::min(perBlock, n - b * perBlock); }
    double centre(std::size_t b) const {
        return blocks == 1 ? kCentre : kCentre + (static_cast<double>(b) - 0.5) * kBlockDistance;
    }
    double y(std::size_t row) const { return top + pitch * (static_cast<double>(row) + 0.5); }
};

Layout layoutFor(std::size_t n, double top) {
    Layout l{.top = top, .pitch = 0, .blocks = 1, .perBlock = n, .handleGap = 112, .span = 920};
    auto pitchFor = [&](std::size_t rows) {
        // Pages of few rows take taller cards, in the middle of the space.
        const double cap = rows <= 3 ? 150 : 100;
        return std::min(cap, (kRowsBottom - top) / static_cast<double>(rows));
    };
    if (std::min(76.0, pitchFor(n) - 6) - 8 < pageart::kSmallestPicture) {
        l.blocks = 2;
        l.perBlock = (n + 1) / 2;
        l.handleGap = 40;
        l.span = 456;
    }
    l.pitch = pitchFor(l.perBlock);
    l.top = top + (kRowsBottom - top - l.pitch * static_cast<double>(l.perBlock)) / 2;
    return l;
}

// Where partner n stands: a row of its block out of level with its card.
std::size_t partnerRow(const Layout& l, std::size_t n, std::size_t count) {
    const std::size_t b = l.block(n), first = b * l.perBlock, inBlock = l.count(b, count);
    return first + exercise::scatteredPlace(n - first, inBlock, inBlock);
}
std::size_t rowInBlock(const Layout& l, std::size_t row) { return row % l.perBlock; }

// A column of cards: one width, enough for its widest item at the page's text size.
double columnWidth(const std::vector<const Item*>& items, double height, double size) {
    double w = height * 1.2;
    for (const Item* item : items) w = std::max(w, pageart::itemWidth(*item, size, height - 8) + 2 * kCardPad);
    return w;
}

// The one text size of the page's cards: the largest up to `largest` at which both columns
// fit the room a block has for them.
double textSize(const std::vector<const Item*>& left, const std::vector<const Item*>& right, double height, double room,
                double largest) {
    double size = largest;
    while (size > 16 && columnWidth(left, height, size) + columnWidth(right, height, size) > room) --size;
    return size;
}

// A card of the page's art, its middle at (cx, cy): an open panel with a picture, a word or both.
void card(Symbol& page, const CourseSource& source, const Item& item, double cx, double cy, double w, double h,
          double size) {
    page.shape({stroked(roundRect(cx - w / 2, cy - h / 2, w, h, 14, kPanel, 0.85), 3, kSky)});
    pageart::item(page, source, item, {cx - w / 2 + kCardPad, cy - h / 2 + 4, w - 2 * kCardPad, h - 8}, size);
}

// The word-sound buttons in rows no wider than the page, each row a list of button numbers.
std::vector<std::vector<std::size_t>> wordRows(const std::vector<std::string>& words) {
    std::vector<std::vector<std::size_t>> rows(1);
    double width = 0;
    for (std::size_t b = 0; b < words.size(); ++b) {
        const double w = pageart::wordButtonWidth(words[b]);
        if (!rows.back().empty() && width + kWordGap + w > kWordRowsWidth) {
            rows.emplace_back();
            width = 0;
        }
        width += (rows.back().empty() ? 0 : kWordGap) + w;
        rows.back().push_back(b);
    }
    return rows;
}

// Places the rows of word-sound buttons from `kWordsTop` down, each row centred.
void wordBank(ModuleFile& m, Symbol& page, const std::string& cls, const std::vector<std::string>& words) {
    double y = kWordsTop + pageart::kWordButtonHeight / 2;
    for (const auto& row : wordRows(words)) {
        double total = 0;
        for (std::size_t b : row) total += pageart::wordButtonWidth(words[b]) + (total > 0 ? kWordGap : 0);
        double x = kCentre - total / 2;
        for (std::size_t b : row) {
            const std::string symbol = cls + "_word" + std::to_string(b);
            const double w = pageart::wordButton(m, symbol, words[b], kSky);
            page.instance(symbol, "word" + std::to_string(b), x + w / 2, y);
            x += w + kWordGap;
        }
        y += pageart::kWordButtonHeight + kWordGap;
    }
}

}  // namespace

void writeKindLibrary(ModuleFile& m, const exercises::LinePage&, const CourseSource& source) {
    Symbol& sticker = m.symbol(kSticker);
    sticker.shape({stroked(ellipse(-16, -16, 32, 32, kSun), 3, kInk)});
    pageart::picture(sticker, source, "star", "star", 0, 0, 22);
}

// The page's symbols are named after its class, unique within the module. Its art comes first in
// the child order, then its `d` clips and word-sound buttons, then the rings and the handles, so
// the connector layers inserted at `lineDepth` lie among the cards and beneath every control.
void writeExercisePage(ModuleFile& m, Symbol& navigator, int frame, const exercises::LinePage& row,
                       const CourseSource& source, Recordings& recordings) {
    const std::string cls(row.className);
    const PageContent& c = source.page(row.unit, row.section, row.className);
    navigator.instance("Page_" + cls, cls, 0, 0)["frames"] = {frame, frame};
    Symbol& page = m.symbol("Page_" + cls, cls);
    const bool words = row.wordSounds.has_value();
    art::label(page, c.instruction, kCentre, words ? 128 : 136, 900, {.size = words ? 32.0 : 34.0, .bold = true});
    art::label(page, unitLine(row.unit), kCentre, words ? 166 : 176, 700, {.size = 24, .color = kBerry});

    // The rows of cards, below the word bank where there is one; fewer rows than fill the space
    // stand in its middle.
    const std::vector<std::string> labels = pageart::buttonLabels(c);
    const auto bankRows = static_cast<double>(words ? wordRows(labels).size() : 0);
    const std::size_t n = c.pairs.size();
    const Layout rows =
        layoutFor(n, (words ? kWordsTop + bankRows * (pageart::kWordButtonHeight + kWordGap) : 206) + 8);
    const double height = std::min(rows.pitch <= 100 ? 76.0 : 110.0, rows.pitch - 6);
    // Small enough that a handle on one ring reaches neither neighbouring ring.
    const double handle = std::clamp(rows.pitch * 0.28, 10.0, 20.0), ring = std::clamp(rows.pitch * 0.36, 14.0, 26.0);
    std::vector<const Item*> items, targets;
    for (const Pair& p : c.pairs) {
        items.push_back(&p.item);
        targets.push_back(&p.target);
    }
    const double room = rows.span - 2 * (rows.handleGap + kCardGap) - handle - ring;
    const double size = textSize(items, targets, height, room, height > 76 ? 34 : 28);
    const double left = columnWidth(items, height, size), right = columnWidth(targets, height, size);
    // Each block, its cards included, stands in the middle of its half of the page.
    const double shift = (left + handle - right - ring) / 2;
    auto handleX = [&](std::size_t r) { return rows.centre(rows.block(r)) + shift - rows.handleGap; };
    auto ringX = [&](std::size_t r) { return rows.centre(rows.block(r)) + shift + rows.handleGap; };
    auto rowY = [&](std::size_t r) { return rows.y(rowInBlock(rows, r)); };
    for (std::size_t i = 0; i < n; ++i) {
        const double x = handleX(i), y = rowY(i);
        card(page, source, c.pairs[i].item, x - handle - kCardGap - left / 2, y, left, height, size);
        // Where the handle waits, so a connector starts from a mark when its handle has left.
        page.shape({art::outlineOnly(ellipse(x - handle - 4, y - handle - 4, 2 * handle + 8, 2 * handle + 8, kPanel), 2,
                                     kInk)});
    }
    for (std::size_t t = 0; t < n; ++t) {
        const std::size_t r = partnerRow(rows, t, n);
        card(page, source, c.pairs[t].target, ringX(r) + ring + kCardGap + right / 2, rowY(r), right, height, size);
    }

    for (int k = 0; k < row.placedD.count; ++k)
        page.instance(kSticker, "d" + std::to_string(row.placedD.first + k), 820 + 36 * k, words ? 166 : 176);

    if (words) {
        wordBank(m, page, cls, labels);
        pageart::recordWords(recordings, m, row.wordSounds->folder, c.words, row.wordSounds->firstFile);
    }

    const std::string ringSymbol = cls + "_ring", handleSymbol = cls + "_handle";
    Json ringFace = ellipse(-ring, -ring, 2 * ring, 2 * ring, kPanel);
    ringFace["fillAlpha"] = 0.6;
    m.symbol(ringSymbol).shape({stroked(std::move(ringFace), 3, kInk)});
    m.symbol(handleSymbol).shape({stroked(ellipse(-handle, -handle, 2 * handle, 2 * handle, kSun), 3, kInk)});
    for (std::size_t t = 0; t < n; ++t) {
        const std::size_t r = partnerRow(rows, t, n);
        page.instance(ringSymbol, exercises::dropName(t), ringX(r), rowY(r));
    }
    for (std::size_t i = 0; i < n; ++i) page.instance(handleSymbol, exercises::dragName(i), handleX(i), rowY(i));
    exercise::placeButtons(page);
}

}  // namespace content
