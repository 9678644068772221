// The poster module of each unit: its one page stands on the module's root, with the word-sound
// buttons, number buttons, labels and reading button that the poster page's table asks for.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "PageArt.h"
#include "Sections.h"
#include "listening/PosterTable.h"

namespace content {

using namespace palette;
using namespace section;

namespace {

constexpr std::array<std::string_view, 12> kNumberWords{"one",   "two",   "three", "four", "five",   "six",
                                                        "seven", "eight", "nine",  "ten",  "eleven", "twelve"};

// The first slot that plays a recording: the recording says that slot's word (or number).
unsigned firstSlotPlaying(unsigned file, unsigned slots, unsigned (*fileOf)(const listening::PosterRow&, unsigned),
                          const listening::PosterRow& row) {
    for (unsigned s = 0; s < slots; ++s)
        if (fileOf(row, s) == file) return s;
    throw std::logic_error("no slot plays file " + std::to_string(file));
}

// The checks have made sure that every slot playing a recording shows the same word.
std::string wordOfFile(const listening::PosterRow& row, const Poster& poster, unsigned file) {
    return poster.buttons.at(firstSlotPlaying(file, row.words, listening::wordFileOf, row));
}

// Numbers count up from one in placed order, whichever recording a slot plays.
unsigned numberOfFile(const listening::PosterRow& row, unsigned file) {
    return firstSlotPlaying(file, row.numbers, listening::numberFileOf, row) + 1;
}

std::string numberWord(unsigned number) {
    if (number == 0 || number > kNumberWords.size()) throw std::logic_error("no word for " + std::to_string(number));
    return std::string(kNumberWords[number - 1]);
}

std::string indexed(std::string_view prefix, unsigned n) { return std::string(prefix) + std::to_string(n); }

// The reading button: a round face with an open book, and three dots that light up one after
// another while it plays; frame 1 shows none of them.
void readButton(ModuleFile& m, const CourseSource& source) {
    constexpr int kFrames = 8;
    Symbol& s = m.symbol("ReadButton", {}, kFrames);
    art::buttonFace(s, {.width = 120, .height = 70, .face = kLeaf});
    pageart::picture(s, source, "book", "book", -30, 0, 44);
    art::label(s, "Read", 22, -10, 64, {.size = 24, .bold = true});
    for (int i = 0; i < 3; ++i)
        s.shape({stroked(ellipse(6 + 16.0 * i, 10, 11, 11, kSun), 2, kInk)})["frames"] = {2 + 2 * i, kFrames};
}

// Word-sound buttons in a grid over the upper part of the panel, each with the word's picture; the
// more words, the smaller.
void placeWords(ModuleFile& m, Symbol& page, const listening::PosterRow& row, const CourseSource& source) {
    const Poster& poster = source.unit(row.unit).poster;
    const unsigned cols = row.words <= 9 ? 3 : row.words <= 12 ? 4 : row.words <= 15 ? 5 : 6;
    const unsigned rows = (row.words + cols - 1) / cols;
    const double left = 60, top = 206, areaW = 904, areaH = 280;
    const double cellW = areaW / cols, cellH = areaH / rows;
    art::ButtonLook look{.width = std::min(260.0, cellW - 12),
                         .height = std::min(76.0, cellH - 10),
                         .labelSize = std::round(std::min(32.0, std::min(76.0, cellH - 10) * 0.5)),
                         .face = kSky};
    // One size for every button's word: the largest at which the longest fits.
    std::vector<std::string> words;
    for (unsigned n = 0; n < row.words; ++n) words.push_back(wordOfFile(row, poster, listening::wordFileOf(row, n)));
    const double room = pageart::pictureButtonRoom(look, false);
    look.labelSize = pageart::sharedSize(words, room, look.labelSize, 18);
    for (unsigned n = 0; n < row.words; ++n) {
        const std::string& word = words[n];
        const std::string symbol = "Word" + std::to_string(n);
        pageart::pictureButton(m, symbol, source, source.word(row.unit, word), look, false);
        page.instance(symbol, indexed(listening::kWordPrefix, n), left + cellW * (n % cols + 0.5),
                      top + cellH * (n / cols + 0.5));
    }
}

// Number buttons in two rows below the words, each with its label, a clip of the page, beneath it.
void placeNumbers(ModuleFile& m, Symbol& page, const listening::PosterRow& row) {
    const unsigned perRow = (row.numbers + 1) / 2;
    const double left = 60, areaW = 904, cellW = areaW / perRow;
    for (unsigned n = 0; n < row.numbers; ++n) {
        const unsigned number = numberOfFile(row, listening::numberFileOf(row, n));
        const double x = left + cellW * (n % perRow + 0.5);
        const double y = 540 + 116 * (n / perRow);

        const std::string button = "Number" + std::to_string(n);
        art::button(m, button, std::to_string(number), {.width = 64, .height = 64, .labelSize = 32});
        page.instance(button, indexed(listening::kNumberPrefix, n), x, y);

        // Centred on its origin, so that a larger scale grows it in place.
        const std::string label = "Label" + std::to_string(n);
        art::label(m.symbol(label), numberWord(number), 0, 0, 120, {.size = 24, .bold = true});
        page.instance(label, indexed(listening::kLabelPrefix, n), x, y + 56);
    }
}

}  // namespace

void writePoster(const std::filesystem::path& appDir, int unit, const CourseSource& source, Recordings& recordings) {
    const listening::PosterRow* row = listening::posterRow(unit);
    if (!row) throw std::logic_error("no poster page for unit " + std::to_string(unit));
    const Poster& poster = source.unit(unit).poster;

    ModuleFile m{course::unitSectionPath(unit, course::kPoster)};
    Symbol& root = m.symbol("PosterRoot");
    art::panel(root, kPanelX, kPanelY, kPanelW, kPanelH);
    art::label(root, unitLine(unit), 430, 130, 720,
               {.size = pageart::fittedSize(unitLine(unit), 720, 34), .bold = true});
    art::label(root, source.instructions().poster, 430, 172, 720, {.size = 26, .color = kBerry});
    root.shape({art::line({{60, 496}, {964, 496}}, 2, kSky)});
    root.instance("Poster", std::string(listening::kPosterPageName), 0, 0);

    // The page itself holds no background: only its controls.
    Symbol& page = m.symbol("Poster", std::string(row->className));
    placeWords(m, page, *row, source);
    placeNumbers(m, page, *row);
    readButton(m, source);
    Json& read = page.instance("ReadButton", indexed(listening::kReadPrefix, 0), 910, 150);
    read["scaleX"] = row->readRestScale;
    read["scaleY"] = row->readRestScale;

    m.setRoot("PosterRoot");
    m.write(appDir);

    recordings.add(
        m, std::string(listening::kOpeningSound),
        spokenSentences({"Unit " + std::to_string(unit), course::kUnitTitles[static_cast<std::size_t>(unit - 1)],
                         source.instructions().poster}));
    recordings.add(m, std::string(listening::kReadingSound), poster.reading);
    for (unsigned n = 0; n < row->words; ++n) {
        const unsigned file = listening::wordFileOf(*row, n);
        recordings.add(m, listening::wordSoundPath(file), wordOfFile(*row, poster, file));
    }
    for (unsigned n = 0; n < row->numbers; ++n) {
        const unsigned file = listening::numberFileOf(*row, n);
        recordings.add(m, listening::numberSoundPath(file), numberWord(numberOfFile(*row, file)));
    }
}

}  // namespace content
