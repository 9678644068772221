// The typing pages, drawn from the course content source and the same catalogue rows the pages
// run on: each one-letter input field "inPut" + n standing in the gap of its word or sentence,
// with its picture and, where the page has them, the word-sound button that says the word.
#include <algorithm>
#include <string>

#include "ExerciseArt.h"
#include "PageArt.h"
#include "Sections.h"
#include "TypingSource.h"
#include "exercises/other/Typing.h"

namespace content {

using namespace palette;

namespace {

constexpr double kLeft = 60, kRight = 964;
constexpr double kFieldW = 46, kFieldH = 56;
constexpr double kTextGap = 6, kTextBox = 400;

// One word or sentence with the field in its gap, centred on (cx, cy); a picture and a button
// before it where there are.
void writeItem(Symbol& page, const TypingField& f, int n, double cx, double cy, double textSize,
               const std::string* button) {
    const std::size_t gap = f.text.find('_');
    const std::string before = f.text.substr(0, gap), after = f.text.substr(gap + 1);
    const double beforeW = pageart::textWidth(before, textSize), afterW = pageart::textWidth(after, textSize);
    const double lead = (f.picture.empty() ? 0 : 64) + (button ? 56 : 0);
    const double total = lead + beforeW + kFieldW + afterW + 2 * kTextGap;
    double x = cx - total / 2;
    if (button) {
        page.instance(*button, "word" + std::to_string(n + 1), x + pageart::kSoundButtonSize / 2, cy);
        x += 56;
    }
    if (!f.picture.empty()) {
        pageart::picture(page, f.picture, x + 28, cy, 52);
        x += 64;
    }
    // The words are aligned on the field, so that a width misjudged by the estimate still
    // leaves them beside it.
    x += beforeW + kTextGap;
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

void writeKindLibrary(ModuleFile&, const exercises::TypingPage&) {}

void writeExercisePage(ModuleFile& m, Symbol& navigator, int frame, const exercises::TypingPage& row,
                       Recordings& recordings) {
    const TypingContent c = typingContentOf(row, courseSourceDir());
    const std::string cls(row.className);
    navigator.instance("Page_" + cls, cls, 0, 0)["frames"] = {frame, frame};
    Symbol& page = m.symbol("Page_" + cls, cls);
    std::string button;
    if (row.wordSounds) {
        button = pageart::soundButton(m, cls);
        page.instance(button, "word0", kLeft + 30, 130);
    }
    pageart::title(page, c.instruction, row.unit, row.wordSounds ? 80 : 0);

    const int count = static_cast<int>(c.fields.size());
    const int columns = count > 8 ? 4 : count > 4 ? 2 : 1;
    const int rows = (count + columns - 1) / columns;
    const double step = std::min(96.0, (pageart::kBodyBottom - pageart::kBodyTop) / rows);
    const double columnW = (kRight - kLeft) / columns;
    const double textSize = columns > 2 ? 30 : 36;
    for (int n = 0; n < count; ++n) {
        const int r = n / columns, col = n % columns;
        const double cx = kLeft + columnW * (col + 0.5);
        const double cy = pageart::kBodyTop + step * (r + 0.5);
        writeItem(page, c.fields[static_cast<std::size_t>(n)], n, cx, cy, textSize, row.wordSounds ? &button : nullptr);
    }
    if (row.wordSounds) pageart::addWordSounds(recordings, m, row.wordSounds->folder, c.sounds);
    exercise::placeButtons(page);
}

}  // namespace content
