// The single-choice pages of the activities, review and workbook modules: each page's questions,
// choices and word buttons from the course content, laid out on the catalogue row the page runs
// on; and the highlight symbols their code creates.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ExerciseArt.h"
#include "PageArt.h"
#include "Sections.h"
#include "exercises/choice/ChoiceCatalogue.h"
#include "exercises/choice/ChoiceNames.h"
#include "exercises/common/PageNames.h"

namespace content {

using namespace palette;
using namespace section;

namespace {

// The question grid: rows of a number, a prompt and the choices, between the title block and
// the buttons; more than four short questions stand in two columns.
constexpr double kGridLeft = 56, kGridRight = 968, kGridBottom = 646, kChoiceGap = 14, kColumnGap = 36;
constexpr double kNumberWidth = 46, kMaxRow = 124, kButtonsY = 690;
constexpr double kMaxChoiceHeight = 100, kMinChoiceWidth = 96;

// Highlights fitted to a choice are drawn on a 100 × 100 box from their origin, as the choices
// are drawn from theirs, so that one scaled to a choice lies exactly on it.
constexpr double kSelectorSize = 100;

struct HighlightLook {
    std::uint32_t ring;
    double ringWidth;  // 0: no ring
    std::uint32_t fill;
    double fillAlpha;  // 0: an open ring
};

// Frames 1 to 11 of `Selector`: rings and translucent panels, each frame its own look.
constexpr std::array<HighlightLook, 11> kSelectorLooks{{
    {kInk, 3, kPanel, 0},
    {kBerry, 8, kPanel, 0},
    {kSky, 0, kSky, 0.45},
    {kLeaf, 8, kPanel, 0},
    {kSun, 6, kSun, 0.35},
    {kBerry, 10, kPanel, 0},
    {kBerry, 0, kBerry, 0.35},
    {kSky, 10, kPanel, 0},
    {kLeaf, 0, kLeaf, 0.45},
    {kInk, 6, kSun, 0.25},
    {kLeaf, 6, kLeaf, 0.25},
}};
// Frames 1 to 6 of `Selector3`: round marks.
constexpr std::array<HighlightLook, 6> kSelector3Looks{{
    {kInk, 3, kPanel, 0},
    {kBerry, 8, kPanel, 0},
    {kSky, 6, kSky, 0.3},
    {kLeaf, 8, kPanel, 0},
    {kSun, 0, kSun, 0.45},
    {kBerry, 8, kBerry, 0.25},
}};

// Inset by half the ring, so that the drawn bounds are the w × h box itself.
Json highlightShape(const HighlightLook& look, bool round, double w, double h) {
    const double in = look.ringWidth / 2;
    const double iw = w - look.ringWidth, ih = h - look.ringWidth;
    Json shape = round ? ellipse(in, in, iw, ih, look.fill) : roundRect(in, in, iw, ih, 14, look.fill, look.fillAlpha);
    if (round) shape["fillAlpha"] = look.fillAlpha;
    return look.ringWidth > 0 ? stroked(std::move(shape), look.ringWidth, look.ring) : shape;
}

// Drawn on a w × h box: the size of the choices of a page whose highlights keep their own size,
// otherwise the box that a fitted highlight is scaled from.
template <std::size_t N>
void writeHighlight(ModuleFile& m, const std::string& symbol, const std::array<HighlightLook, N>& looks, bool round,
                    double w, double h) {
    Symbol& s = m.symbol(symbol, {}, static_cast<int>(N));
    for (std::size_t f = 0; f < N; ++f) {
        const int frame = static_cast<int>(f) + 1;
        s.shape({highlightShape(looks[f], round, w, h)})["frames"] = {frame, frame};
    }
}

using pageart::Box;

// Where everything of one page stands, worked out from its content before anything is drawn.
struct PageLayout {
    std::vector<double> buttonRows;        // the middle of each row of word-sound buttons
    std::vector<std::vector<int>> rowsOf;  // the word buttons standing in each row
    int columns = 1;
    double gridTop = 0;           // where the grid's frame starts
    double top = 0, rowStep = 0;  // where its rows start, and their distance
    double choiceW = 0, choiceH = 0, textSize = 0;
    double promptH = 0;                                 // the height of a prompt's box
    double rowLeft = kGridLeft, rowRight = kGridRight;  // where a row of a one-column page stands
};

constexpr double kWordRowsTop = 232, kWordRowStep = 64;

bool shortPrompt(const Item& prompt) { return prompt.text.empty() || pageart::textWidth(prompt.text, 30) <= 170; }

PageLayout layoutOf(const PageContent& p, const exercises::ChoicePage& row) {
    PageLayout l;
    // Word buttons flow in rows across the grid's width.
    double rowWidth = 0;
    const std::vector<std::string> labels = pageart::buttonLabels(p);
    for (std::size_t n = 0; n < labels.size(); ++n) {
        const double w = pageart::wordButtonWidth(labels[n]);
        if (l.rowsOf.empty() || rowWidth + kChoiceGap + w > kGridRight - kGridLeft) {
            l.rowsOf.emplace_back();
            l.buttonRows.push_back(kWordRowsTop + kWordRowStep * static_cast<double>(l.buttonRows.size()));
            rowWidth = -kChoiceGap;
        }
        l.rowsOf.back().push_back(static_cast<int>(n));
        rowWidth += kChoiceGap + w;
    }
    l.gridTop = l.buttonRows.empty() ? 206 : l.buttonRows.back() + pageart::kWordButtonHeight / 2 + 14;
    l.top = l.gridTop;

    const bool narrow =
        std::all_of(p.questions.begin(), p.questions.end(), [](const Question& q) { return shortPrompt(q.prompt); });
    l.columns = row.questions > 4 && row.choices <= 2 && narrow && !p.example ? 2 : 1;
    const int rows = (row.questions + l.columns - 1) / l.columns + (p.example ? 1 : 0);
    l.rowStep = std::min(kMaxRow, (kGridBottom - l.top) / rows);
    l.choiceH = std::min(l.rowStep - 14, kMaxChoiceHeight);
    l.textSize = std::clamp(std::floor(l.choiceH * 0.42), pageart::kMinLabelSize, 36.0);
    // A prompt's picture is never smaller than a child can make out, though the row be low.
    l.promptH = std::max(l.choiceH - 8, std::min(pageart::kSmallestPicture, l.rowStep - 8));

    // Every choice of the page is as wide as the widest, so that the columns line up; a picture
    // takes a box a little wider than tall.
    double widest = kMinChoiceWidth;
    const auto widen = [&](const Question& q) {
        for (const Item& c : q.choices) {
            const double picture = c.picture.empty() ? 0 : l.choiceH * 1.15;
            widest = std::max({widest, picture, pageart::itemWidth(c, l.textSize, l.choiceH - 12) + 28});
        }
    };
    for (const Question& q : p.questions) widen(q);
    if (p.example) widen(*p.example);
    const double column = (kGridRight - kGridLeft - (l.columns - 1) * kColumnGap) / l.columns;
    const int most = std::max(row.choices, row.inertRowChoices);
    // The prompts keep the room their widest needs, up to half the column.
    double prompt = 0;
    for (const Question& q : p.questions)
        prompt = std::max(prompt, pageart::itemWidth(q.prompt, l.textSize + 2, l.promptH));
    if (p.example) prompt = std::max(prompt, pageart::itemWidth(p.example->prompt, l.textSize + 2, l.promptH));
    prompt = std::min(prompt, column / 2);
    const double room = column - kNumberWidth - 22 - prompt - (most - 1) * kChoiceGap;
    l.choiceW = std::min(widest, room / most);
    // One size for every choice's text, the size at which the longest fits.
    const auto fit = [&](const Question& q) {
        for (const Item& c : q.choices)
            if (!c.text.empty()) {
                const double width = l.choiceW - 20 - (c.picture.empty() ? 0 : l.choiceH - 4);
                l.textSize = std::min(l.textSize, pageart::fittedSize(c.text, width, l.textSize));
            }
    };
    for (const Question& q : p.questions) fit(q);
    if (p.example) fit(*p.example);
    // The rows stand in the middle of the grid; a page of few rows keeps each row together, its
    // prompt beside its choices, in the middle of the grid's width.
    l.top += (kGridBottom - l.top - rows * l.rowStep) / 2;
    if (l.columns == 1 && rows <= 3) {
        const double need = (p.example ? 132 : kNumberWidth) + 22 + prompt + most * l.choiceW + (most - 1) * kChoiceGap;
        l.rowLeft = std::max(kGridLeft, kCentre - need / 2);
        l.rowRight = std::min(kGridRight, l.rowLeft + need);
    }
    return l;
}

// The choice clip "ch" + q + c: an open box (a clear fill that takes the click, and an outline)
// around its word or picture, drawn from its origin.
std::string writeChoice(ModuleFile& m, const CourseSource& source, const std::string& cls, int q, int c,
                        const Item& choice, const PageLayout& l) {
    const std::string symbol = cls + "_ch" + std::to_string(q) + std::to_string(c);
    Symbol& s = m.symbol(symbol);
    s.shape({stroked(roundRect(2, 2, l.choiceW - 4, l.choiceH - 4, 14, kPanel, 0), 4, kInk)});
    pageart::item(s, source, choice, {10, 8, l.choiceW - 20, l.choiceH - 16}, l.textSize);
    return symbol;
}

// One row: its number (or "Example"), its prompt, and its choices standing right in the column.
void writeRow(ModuleFile& m, Symbol& page, const CourseSource& source, const std::string& cls, const PageLayout& l,
              int q, const Question& question, const std::string& label, double left, double right, double y) {
    y += std::max(0.0, (l.rowStep - 14 - l.choiceH) / 2);
    const int choices = static_cast<int>(question.choices.size());
    const double choicesLeft = right - choices * l.choiceW - (choices - 1) * kChoiceGap;
    const double labelWidth = label.size() > 3 ? 132 : kNumberWidth;
    art::label(page, label, left + labelWidth / 2, y + l.choiceH / 2, labelWidth,
               {.size = label.size() > 3 ? 26.0 : 30.0, .color = label.size() > 3 ? kBerry : kInk, .bold = true});
    const double promptLeft = left + labelWidth + 6;
    pageart::item(page, source, question.prompt,
                  {promptLeft, y + (l.choiceH - l.promptH) / 2, choicesLeft - 16 - promptLeft, l.promptH},
                  l.textSize + 2, "left");
    for (int c = 1; c <= choices; ++c) {
        const Item& choice = question.choices[static_cast<std::size_t>(c - 1)];
        const double x = choicesLeft + (c - 1) * (l.choiceW + kChoiceGap);
        page.instance(writeChoice(m, source, cls, q, c, choice, l), exercises::choiceName(q, c), x, y);
        // The worked row shows its answer ringed; its clips are placed but never wired.
        if (label.size() > 3 && choice == question.answer)
            page.shape(
                {art::outlineOnly(roundRect(x - 6, y - 6, l.choiceW + 12, l.choiceH + 12, 18, kPanel), 5, kLeaf)});
    }
}

// The page's symbols are named after its class, unique within the module.
void writePage(ModuleFile& m, Symbol& navigator, int frame, const exercises::ChoicePage& row, const PageContent& p,
               const PageLayout& l, const CourseSource& source, Recordings& recordings) {
    const std::string cls(row.className);
    navigator.instance("Page_" + cls, cls, 0, 0)["frames"] = {frame, frame};
    Symbol& page = m.symbol("Page_" + cls, cls);

    // The three lowest children: plain art, so that highlights inserted at index 3 lie above it.
    art::label(page, p.instruction, kCentre, 134, 940,
               {.size = pageart::fittedSize(p.instruction, 940, 34), .bold = true});
    art::label(page, unitLine(row.unit), kCentre, 176, 900, {.size = 26, .color = kBerry});
    page.shape({art::outlineOnly(roundRect(kGridLeft - 16, l.gridTop - 10, kGridRight - kGridLeft + 32,
                                           kGridBottom - l.gridTop + 16, 20, kPanel),
                                 3, kSky)});

    const std::vector<std::string> labels = pageart::buttonLabels(p);
    for (std::size_t r = 0; r < l.rowsOf.size(); ++r) {
        const std::vector<int>& inRow = l.rowsOf[r];
        double width = -kChoiceGap;
        for (int n : inRow) width += kChoiceGap + pageart::wordButtonWidth(labels[static_cast<std::size_t>(n)]);
        double x = kCentre - width / 2;
        for (int n : inRow) {
            const std::string& text = labels[static_cast<std::size_t>(n)];
            const double w = pageart::wordButton(m, cls + "_word" + std::to_string(n), text, kSky);
            page.instance(cls + "_word" + std::to_string(n), "word" + std::to_string(n), x + w / 2, l.buttonRows[r]);
            x += w + kChoiceGap;
        }
    }
    if (row.wordSounds)
        pageart::recordWords(recordings, m, row.wordSounds->folder,
                             {p.words.begin(), p.words.begin() + row.wordSounds->wired}, row.wordSounds->firstFile);

    const double column = (kGridRight - kGridLeft - (l.columns - 1) * kColumnGap) / l.columns;
    double y = l.top;
    if (p.example) {
        writeRow(m, page, source, cls, l, row.questions + 1, *p.example, "Example", l.rowLeft, l.rowRight, y);
        y += l.rowStep;
    }
    const int perColumn = (row.questions + l.columns - 1) / l.columns;
    for (int q = 1; q <= row.questions; ++q) {
        const int col = (q - 1) / perColumn;
        const double left = l.columns == 1 ? l.rowLeft : kGridLeft + col * (column + kColumnGap);
        const double right = l.columns == 1 ? l.rowRight : left + column;
        writeRow(m, page, source, cls, l, q, p.questions[static_cast<std::size_t>(q - 1)], std::to_string(q) + ".",
                 left, right, y + ((q - 1) % perColumn) * l.rowStep);
    }

    exercise::placeButtons(page, kButtonsY);
}

}  // namespace

void writeKindLibrary(ModuleFile& m, const exercises::ChoicePage& first, const CourseSource& source) {
    // The module's highlights are drawn to the size of the choices of its page whose highlights
    // keep their own size, if it has one; a module with two such pages of different sizes could
    // not mark both.
    std::optional<std::pair<double, double>> ownSize;
    for (const exercises::ChoicePage& row : exercises::choicePagesOf(first.unit, first.section)) {
        if (row.selectorFit) continue;
        const PageLayout l = layoutOf(source.page(row.unit, row.section, row.className), row);
        const std::pair size{l.choiceW, l.choiceH};
        if (ownSize && *ownSize != size)
            throw std::logic_error(m.path() + ": two pages keep their highlights' size, with choices of two sizes");
        ownSize = size;
    }
    const auto [w, h] = ownSize.value_or(std::pair{kSelectorSize, kSelectorSize});
    writeHighlight(m, "Selector", kSelectorLooks, false, w, h);
    writeHighlight(m, "Selector3", kSelector3Looks, true, w, h);
}

void writeExercisePage(ModuleFile& m, Symbol& navigator, int frame, const exercises::ChoicePage& row,
                       const CourseSource& source, Recordings& recordings) {
    const PageContent& p = source.page(row.unit, row.section, row.className);
    writePage(m, navigator, frame, row, p, layoutOf(p, row), source, recordings);
}

}  // namespace content
