// The multi-select pages, drawn from their content in the course source on the catalogue rows
// they run on: two-frame chips (frame 2 the chosen look) and, where the page has them,
// word-sound buttons.
#include <algorithm>
#include <string>
#include <vector>

#include "ExerciseArt.h"
#include "KindFields.h"
#include "PageArt.h"
#include "Sections.h"
#include "exercises/other/MultiSelectCatalogue.h"
#include "exercises/other/MultiSelectNames.h"

namespace content {

using namespace palette;
using pageart::Box;

namespace {

// The body is 896 wide and, with no word buttons above the chips, 442 tall. writeGrid fits its
// rows to kBodyBottom, while writePairs goes down from kBodyTop in fixed steps.
constexpr double kLeft = 64, kRight = 960, kGap = 14, kBodyTop = 206, kBodyBottom = 648;

// A chip's label: under its picture on a tall chip, else beside it or alone.
bool labelUnder(const Item& item, double h) { return !item.picture.empty() && h >= 96; }
double largestSize(const Item& item, double h) {
    return std::clamp(h * (labelUnder(item, h) ? 0.3 : 0.5), pageart::kMinLabelSize, 34.0);
}

// The one size for the labels of a page's chips: the largest at which every label fits its chip.
double chipTextSize(const std::vector<Chip>& chips, double w, double h) {
    double size = 34;
    for (const Chip& chip : chips) {
        const Item& item = chip.item;
        if (item.text.empty()) continue;
        const double room = labelUnder(item, h) ? w - 12 : w - 20 - (item.picture.empty() ? 0 : h - 12 + 12);
        size = std::min(size, pageart::fittedSize(item.text, room, largestSize(item, h)));
    }
    return size;
}

// Frame 1 an open card, frame 2 the chosen one: filled, ringed and ticked. The tick's badge sits
// on the card's top edge above the label, so it covers no letter. The label spans both frames.
void writeChip(ModuleFile& m, const std::string& symbol, const CourseSource& source, const Chip& chip, double w,
               double h, double size) {
    Symbol& s = m.symbol(symbol, {}, 2);
    s.shape({stroked(roundRect(2, 2, w - 4, h - 4, 16, kPanel), 3, kInk)})["frames"] = {1, 1};
    const Item& item = chip.item;
    // The badge ends above the top of a label in the chip's middle.
    const double badge = 30, bottom = std::min(8.0, h / 2 - 0.58 * size - 1);
    s.shape({stroked(roundRect(3, 3, w - 6, h - 6, 16, kSun, 0.45), 6, kLeaf),
             stroked(ellipse(w - 26, bottom - badge, badge, badge, kLeaf), 3, kInk)})["frames"] = {2, 2};
    art::label(s, "\u2713", w - 11, bottom - badge / 2, badge,
               {.size = 26, .color = kPanel, .bold = true})["frames"] = {2, 2};
    if (labelUnder(item, h)) {
        const double side = h * 0.46;
        pageart::picture(s, source, item.picture, item.text, w / 2, 8 + side / 2, side);
        art::label(s, item.text, w / 2, h - 8 - size * 0.65, w - 12, {.size = size, .bold = true});
        return;
    }
    pageart::item(s, source, item, {10, 6, w - 20, h - 12}, size);
}

void placeChip(ModuleFile& m, Symbol& page, const CourseSource& source, const std::string& cls, int n, const Chip& chip,
               const Box& at, double size) {
    const std::string symbol = cls + "_chip" + std::to_string(n);
    writeChip(m, symbol, source, chip, at.w, at.h, size);
    page.instance(symbol, exercises::chipName(n), at.x, at.y);
}

// The word-sound buttons one a row, each showing the sentence it says (numbered buttons side by
// side in one row), then the chips in rows below, in as many columns as keep them nearest to square.
void writeGrid(ModuleFile& m, Symbol& page, const CourseSource& source, const std::string& cls, const PageContent& p,
               const SelectFields& f) {
    double top = kBodyTop;
    const double step = pageart::kWordButtonHeight + 6;
    const std::vector<std::string> labels = pageart::buttonLabels(p);
    double x = kLeft;
    for (std::size_t n = 0; n < labels.size(); ++n) {
        const std::string symbol = cls + "_word" + std::to_string(n);
        const double w = pageart::wordButton(m, symbol, labels[n], kSky);
        const double row = p.numbered ? 0 : static_cast<double>(n);
        page.instance(symbol, "word" + std::to_string(n), (p.numbered ? x : kLeft) + w / 2, top + step * (row + 0.5));
        x += w + kGap;
    }
    const std::size_t buttonRows = p.numbered ? std::min<std::size_t>(labels.size(), 1) : labels.size();
    if (buttonRows > 0) top += step * static_cast<double>(buttonRows) + 10;

    const int count = static_cast<int>(f.chips.size());
    int columns = 2;
    double best = 0;
    for (int cols = 2; cols <= 8; ++cols) {
        const int r = (count + cols - 1) / cols;
        const double cw = (kRight - kLeft - (cols - 1) * kGap) / cols;
        const double ch = std::min(130.0, (kBodyBottom - top - (r - 1) * kGap) / r);
        if (std::min(cw * 0.8, ch) > best) best = std::min(cw * 0.8, ch), columns = cols;
    }
    const int rows = (count + columns - 1) / columns;
    const double w = (kRight - kLeft - (columns - 1) * kGap) / columns;
    const double h = std::min(130.0, (kBodyBottom - top - (rows - 1) * kGap) / rows);
    const double size = chipTextSize(f.chips, w, h);
    for (int n = 0; n < count; ++n)
        placeChip(m, page, source, cls, n, f.chips[static_cast<std::size_t>(n)],
                  {kLeft + (n % columns) * (w + kGap), top + (n / columns) * (h + kGap), w, h}, size);
}

// Two chips a question in two columns, each question after the button that says its word (a
// speaker alone: the word is the answer); the chips beyond the wired ones are worked examples,
// their answer ringed.
void writePairs(ModuleFile& m, Symbol& page, const CourseSource& source, const std::string& cls,
                const exercises::MultiSelectPage& row, const SelectFields& f) {
    const std::string button = cls + "_speaker";
    pageart::speakerButton(m, button, kSky);
    page.instance(button, "word0", kLeft + 30, 134);
    const int questions = row.wired / 2;
    const int perColumn = (questions + 1) / 2;
    const double rowStep = 62, chipW = 150, chipH = 50, columnW = 440, smallW = 100, smallH = 42;
    const auto wired = f.chips.begin() + std::min<std::ptrdiff_t>(row.wired, std::ssize(f.chips));
    const double size = std::min(chipTextSize({f.chips.begin(), wired}, chipW, chipH),
                                 chipTextSize({wired, f.chips.end()}, smallW, smallH));
    for (int k = 0; k < questions; ++k) {
        const double x = kLeft + (k / perColumn) * (columnW + 16);
        const double y = kBodyTop + (k % perColumn) * rowStep;
        art::label(page, std::to_string(k + 1) + ".", x + 20, y + chipH / 2, 44, {.size = 26, .bold = true});
        page.instance(button, "word" + std::to_string(k + 1), x + 82, y + chipH / 2);
        for (int i = 0; i < 2; ++i) {
            const int n = 2 * k + i;
            placeChip(m, page, source, cls, n, f.chips[static_cast<std::size_t>(n)],
                      {x + 124 + i * (chipW + 12), y, chipW, chipH}, size);
        }
    }
    const int examples = (row.placed - row.wired) / 2;
    if (examples <= 0) return;
    const double top = kBodyTop + perColumn * rowStep - 4;
    art::label(page, "Examples:", kLeft + 70, top + 12, 140, {.size = 26, .color = kBerry, .bold = true});
    const int perRow = 3;
    const double exampleW = (kRight - kLeft) / perRow;
    for (int k = 0; k < examples; ++k) {
        const double x = kLeft + (k % perRow) * exampleW;
        const double y = top + 32 + (k / perRow) * (smallH + 12);
        page.instance(button, "word" + std::to_string(questions + 1 + k), x + 34, y + smallH / 2);
        for (int i = 0; i < 2; ++i) {
            const int n = row.wired + 2 * k + i;
            const Chip& chip = f.chips[static_cast<std::size_t>(n)];
            const double cx = x + 74 + i * (smallW + 12);
            if (chip.right)
                page.shape(
                    {art::outlineOnly(roundRect(cx - 5, y - 5, smallW + 10, smallH + 10, 14, kPanel), 4, kLeaf)});
            placeChip(m, page, source, cls, n, chip, {cx, y, smallW, smallH}, size);
        }
    }
}

}  // namespace

// These pages share no artwork: writeExercisePage makes each page's symbols under its own class
// name.
void writeKindLibrary(ModuleFile&, const exercises::MultiSelectPage&, const CourseSource&) {}

void writeExercisePage(ModuleFile& m, Symbol& navigator, int frame, const exercises::MultiSelectPage& row,
                       const CourseSource& source, Recordings& recordings) {
    const PageContent& p = source.page(row.unit, row.section, row.className);
    const SelectFields f = selectFields(p);
    const std::string cls(row.className);
    navigator.instance("Page_" + cls, cls, 0, 0)["frames"] = {frame, frame};
    // This reference stays valid while the chips and buttons add symbols to m, because ModuleFile
    // keeps them in a std::map, whose elements do not move.
    Symbol& page = m.symbol("Page_" + cls, cls);
    pageart::title(page, p.instruction, row.unit, f.pairs ? 90 : 0);
    if (f.pairs)
        writePairs(m, page, source, cls, row, f);
    else
        writeGrid(m, page, source, cls, p, f);
    if (row.wordSounds) pageart::recordWords(recordings, m, row.wordSounds->folder, p.words);
    exercise::placeButtons(page);
}

}  // namespace content
