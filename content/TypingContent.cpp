// The typing pages, drawn from their content in the course source on the catalogue rows they run
// on: each one-letter input field "inPut" + n standing in the gap of its word or sentence, with
// its picture and, where the page has them, the word-sound button that says the word (a speaker
// alone: the word is the answer).
#include <algorithm>
#include <string>
#include <vector>

#include "ExerciseArt.h"
#include "KindFields.h"
#include "PageArt.h"
#include "Sections.h"
#include "exercises/other/TypingCatalogue.h"
#include "exercises/other/TypingNames.h"

namespace content {

using namespace palette;

namespace {

constexpr double kLeft = 60, kRight = 964, kBodyTop = 206, kBodyBottom = 648;
constexpr double kFieldW = 46, kFieldH = 56;
constexpr double kTextGap = 6, kTextBox = 400, kPictureSize = 52, kButtonW = 66;

// The words before and after a field's gap.
struct Gapped {
    std::string before, after;
};

Gapped split(const TypingField& f) {
    const std::size_t gap = f.text.find('_');
    return {f.text.substr(0, gap), f.text.substr(gap + 1)};
}

// One column of items shares its fields' x, so the fields, the pictures and the buttons each
// stand in a line: the widest words set where they go.
struct Column {
    double beforeW = 0, afterW = 0;
};

// The estimate of a text's width can fall short of the font's; a picture keeps this much more
// room from the words before the field.
constexpr double kEstimateSlack = 1.15;

// One word or sentence with the field in its gap, in its column centred on cx at cy; the button
// and the picture before it where there are.
void writeItem(Symbol& page, const CourseSource& source, const TypingField& f, int n, const Column& column, double cx,
               double cy, double textSize, const std::string* button) {
    const auto [before, after] = split(f);
    const double lead = (button ? kButtonW + 10 : 0) + (f.picture.empty() ? 0 : kPictureSize + 12);
    const double beforeRoom = column.beforeW * kEstimateSlack;
    double x = cx - (lead + beforeRoom + kFieldW + column.afterW + 2 * kTextGap) / 2;
    if (button) {
        page.instance(*button, "word" + std::to_string(n + 1), x + kButtonW / 2, cy);
        x += kButtonW + 10;
    }
    if (!f.picture.empty()) {
        pageart::picture(page, source, f.picture, f.picture, x + kPictureSize / 2, cy, kPictureSize);
        x += kPictureSize + 12;
    }
    // The words are aligned on the field, so that a width the estimate misjudges still leaves
    // them beside it.
    x += beforeRoom + kTextGap;
    if (!before.empty())
        art::label(page, before, x - kTextGap - kTextBox / 2, cy, kTextBox, {.size = textSize, .align = "right"});
    const double top = cy - kFieldH / 2;
    page.shape({stroked(roundRect(x, top, kFieldW, kFieldH, 10, kPanel), 3, kSky)});
    page.input(x, top + 2, kFieldW, kFieldH - 4, 1, {.size = 40, .bold = true, .align = "center"},
               exercises::fieldName(n));
    x += kFieldW + kTextGap;
    if (!after.empty()) art::label(page, after, x + kTextBox / 2, cy, kTextBox, {.size = textSize, .align = "left"});
}

}  // namespace

void writeKindLibrary(ModuleFile&, const exercises::TypingPage&, const CourseSource&) {}

void writeExercisePage(ModuleFile& m, Symbol& navigator, int frame, const exercises::TypingPage& row,
                       const CourseSource& source, Recordings& recordings) {
    const PageContent& p = source.page(row.unit, row.section, row.className);
    const std::vector<TypingField> fields = typingFields(p);
    const std::string cls(row.className);
    navigator.instance("Page_" + cls, cls, 0, 0)["frames"] = {frame, frame};
    Symbol& page = m.symbol("Page_" + cls, cls);
    std::string button;
    if (row.wordSounds) {
        button = cls + "_speaker";
        pageart::speakerButton(m, button, kSky);
        page.instance(button, "word0", kLeft + 30, 134);
        pageart::recordWords(recordings, m, row.wordSounds->folder, p.words);
    }
    pageart::title(page, p.instruction, row.unit, row.wordSounds ? 90 : 0);

    const int count = static_cast<int>(fields.size());
    const int columns = count > 8 ? 4 : count > 4 ? 2 : 1;
    const int rows = (count + columns - 1) / columns;
    const double step = std::min(96.0, (kBodyBottom - kBodyTop) / rows);
    const double columnW = (kRight - kLeft) / columns;
    const double textSize = columns > 2 ? 30 : 36;
    std::vector<Column> layout(static_cast<std::size_t>(columns));
    for (int n = 0; n < count; ++n) {
        const auto [before, after] = split(fields[static_cast<std::size_t>(n)]);
        Column& c = layout[static_cast<std::size_t>(n % columns)];
        c.beforeW = std::max(c.beforeW, pageart::textWidth(before, textSize, false));
        c.afterW = std::max(c.afterW, pageart::textWidth(after, textSize, false));
    }
    for (int n = 0; n < count; ++n) {
        const double cx = kLeft + columnW * (n % columns + 0.5);
        const double cy = kBodyTop + step * (n / columns + 0.5);
        writeItem(page, source, fields[static_cast<std::size_t>(n)], n, layout[static_cast<std::size_t>(n % columns)],
                  cx, cy, textSize, row.wordSounds ? &button : nullptr);
    }
    exercise::placeButtons(page);
}

}  // namespace content
