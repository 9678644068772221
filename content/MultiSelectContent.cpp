// The multi-select pages, drawn from the course content source and the same catalogue rows the
// pages run on: two-frame chips (frame 2 the chosen look) and, where the page has them,
// word-sound buttons beside what they say.
#include <algorithm>
#include <string>

#include "ExerciseArt.h"
#include "PageArt.h"
#include "Sections.h"
#include "SelectSource.h"
#include "exercises/common/ExercisePage.h"
#include "exercises/other/MultiSelect.h"

namespace content {

using namespace palette;

namespace {

constexpr double kLeft = 72, kRight = 952, kGap = 14;

struct Box {
    double x, y, w, h;
};

// Frame 1 an open card, frame 2 the chosen one: filled, ringed and ticked. The label spans both.
void writeChip(ModuleFile& m, const std::string& symbol, const Chip& chip, double w, double h) {
    Symbol& s = m.symbol(symbol, {}, 2);
    s.shape({stroked(roundRect(2, 2, w - 4, h - 4, 16, kPanel), 3, kInk)})["frames"] = {1, 1};
    s.shape({stroked(roundRect(3, 3, w - 6, h - 6, 16, kSun, 0.45), 6, kLeaf),
             stroked(ellipse(w - 30, -6, 34, 34, kLeaf), 3, kInk)})["frames"] = {2, 2};
    art::label(s, "\u2713", w - 13, 11, 34, {.size = 24, .color = kPanel, .bold = true})["frames"] = {2, 2};
    const double size = std::min(30.0, h * 0.42);
    if (chip.picture.empty()) {
        art::label(s, chip.word, w / 2, h / 2, w - 12, {.size = size, .bold = true});
    } else if (h >= 96) {
        pageart::picture(s, chip.picture, w / 2, h * 0.36, h * 0.42);
        art::label(s, chip.word, w / 2, h * 0.76, w - 12, {.size = size, .bold = true});
    } else {
        art::label(s, chip.picture + " " + chip.word, w / 2, h / 2, w - 12, {.size = size, .bold = true});
    }
}

void placeChip(ModuleFile& m, Symbol& page, const std::string& cls, int n, const Chip& chip, const Box& at) {
    const std::string symbol = cls + "_chip" + std::to_string(n);
    writeChip(m, symbol, chip, at.w, at.h);
    page.instance(symbol, exercises::chipName(n), at.x, at.y);
}

// Sentences each beside its word-sound button, then the chips in rows below.
void writeGrid(ModuleFile& m, Symbol& page, const std::string& cls, const SelectContent& c) {
    double top = pageart::kBodyTop;
    if (!c.sounds.empty()) {
        const std::string button = pageart::soundButton(m, cls);
        const double step = 44;
        for (std::size_t n = 0; n < c.sounds.size(); ++n) {
            const double y = top + step * static_cast<double>(n) + step / 2;
            page.instance(button, "word" + std::to_string(n), kLeft + 24, y);
            art::label(page, c.sounds[n], kLeft + 60 + 420, y, 840, {.size = 24, .align = "left"});
        }
        top += step * static_cast<double>(c.sounds.size()) + 12;
    }
    // As many columns as make the chips nearest to square, so that pictures and words stay large.
    const int count = static_cast<int>(c.chips.size());
    int columns = 2;
    double best = 0;
    for (int cols = 2; cols <= 8; ++cols) {
        const int r = (count + cols - 1) / cols;
        const double cw = (kRight - kLeft - (cols - 1) * kGap) / cols;
        const double ch = std::min(130.0, (pageart::kBodyBottom - top - (r - 1) * kGap) / r);
        if (std::min(cw * 0.8, ch) > best) best = std::min(cw * 0.8, ch), columns = cols;
    }
    const int rows = (count + columns - 1) / columns;
    const double w = (kRight - kLeft - (columns - 1) * kGap) / columns;
    const double h = std::min(130.0, (pageart::kBodyBottom - top - (rows - 1) * kGap) / rows);
    for (int n = 0; n < count; ++n) {
        const int r = n / columns, col = n % columns;
        placeChip(m, page, cls, n, c.chips[static_cast<std::size_t>(n)],
                  {kLeft + col * (w + kGap), top + r * (h + kGap), w, h});
    }
}

// Two chips a question in two columns, each question after the button that says its word; the
// placed chips beyond the wired ones are worked examples with their answer ringed.
void writePairs(ModuleFile& m, Symbol& page, const std::string& cls, const exercises::MultiSelectPage& row,
                const SelectContent& c) {
    const std::string button = pageart::soundButton(m, cls);
    page.instance(button, "word0", kLeft + 10, 130);
    const int questions = row.wired / 2;
    const int perColumn = (questions + 1) / 2;
    const double rowStep = 62, chipW = 150, chipH = 50, columnW = 440;
    for (int k = 0; k < questions; ++k) {
        const double x = kLeft + (k / perColumn) * (columnW + 20);
        const double y = pageart::kBodyTop + (k % perColumn) * rowStep;
        art::label(page, std::to_string(k + 1) + ".", x + 20, y + chipH / 2, 44, {.size = 26, .bold = true});
        page.instance(button, "word" + std::to_string(k + 1), x + 74, y + chipH / 2);
        for (int i = 0; i < 2; ++i) {
            const int n = 2 * k + i;
            placeChip(m, page, cls, n, c.chips[static_cast<std::size_t>(n)],
                      {x + 110 + i * (chipW + 12), y, chipW, chipH});
        }
    }
    const int examples = (row.placed - row.wired) / 2;
    if (examples <= 0) return;
    const double top = pageart::kBodyTop + perColumn * rowStep;
    art::label(page, "Examples:", kLeft + 70, top + 12, 140, {.size = 24, .bold = true, .align = "left"});
    const int perRow = 3;
    const double exampleW = (kRight - kLeft) / perRow, smallW = 104, smallH = 42;
    for (int k = 0; k < examples; ++k) {
        const double x = kLeft + (k % perRow) * exampleW;
        const double y = top + 30 + (k / perRow) * (smallH + 12);
        page.instance(button, "word" + std::to_string(questions + 1 + k), x + 24, y + smallH / 2);
        for (int i = 0; i < 2; ++i) {
            const int n = row.wired + 2 * k + i;
            const Chip& chip = c.chips[static_cast<std::size_t>(n)];
            const double cx = x + 58 + i * (smallW + 14);
            if (chip.right)
                page.shape(
                    {art::outlineOnly(roundRect(cx - 5, y - 5, smallW + 10, smallH + 10, 14, kPanel), 4, kLeaf)});
            placeChip(m, page, cls, n, chip, {cx, y, smallW, smallH});
        }
    }
}

}  // namespace

void writeKindLibrary(ModuleFile&, const exercises::MultiSelectPage&) {}

void writeExercisePage(ModuleFile& m, Symbol& navigator, int frame, const exercises::MultiSelectPage& row,
                       Recordings& recordings) {
    const SelectContent c = selectContentOf(row, courseSourceDir());
    const std::string cls(row.className);
    navigator.instance("Page_" + cls, cls, 0, 0)["frames"] = {frame, frame};
    Symbol& page = m.symbol("Page_" + cls, cls);
    const bool pairs = c.layout == SelectContent::Layout::Pairs;
    pageart::title(page, c.instruction, row.unit, pairs ? 80 : 0);
    if (pairs)
        writePairs(m, page, cls, row, c);
    else
        writeGrid(m, page, cls, c);
    if (row.wordSounds) pageart::addWordSounds(recordings, m, row.wordSounds->folder, c.sounds);
    exercise::placeButtons(page);
}

}  // namespace content
