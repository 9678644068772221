// The two practice pages of each unit, on the practice navigator's frames: word buttons, each with
// its word's picture, laid out in rows, and the word each button's recording says.
#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "PageArt.h"
#include "Sections.h"
#include "listening/PracticeTable.h"

namespace content {

using namespace palette;
using namespace section;

namespace {

// Wide enough apart that two neighbours both at the largest release scale (1.2) do not touch.
constexpr art::ButtonLook kWordLook{.width = 190, .height = 120, .labelSize = 30};
constexpr double kColumnStep = 230, kRowStep = 156, kSingleRowY = 440, kFirstRowY = 370;

// Up to four buttons in one row; more in two rows, the top one taking the odd button.
void placeWordButtons(ModuleFile& m, Symbol& page, const std::string& prefix, const CourseSource& source, int unit,
                      const std::vector<std::string>& words, std::uint32_t face) {
    const std::size_t count = words.size();
    const std::size_t top = count <= 4 ? count : (count + 1) / 2;
    for (std::size_t n = 0; n < count; ++n) {
        const bool firstRow = n < top;
        const std::size_t inRow = firstRow ? top : count - top;
        const std::size_t column = firstRow ? n : n - top;
        const double x = kCentre + (static_cast<double>(column) - static_cast<double>(inRow - 1) / 2) * kColumnStep;
        const double y = count <= 4 ? kSingleRowY : kFirstRowY + (firstRow ? 0 : kRowStep);
        const std::string symbol = prefix + "Word" + std::to_string(n);
        art::ButtonLook look = kWordLook;
        look.face = face;
        pageart::pictureButton(m, symbol, source, source.word(unit, words[n]), look, true);
        page.instance(symbol, "word" + std::to_string(n), x, y);
    }
}

}  // namespace

void writePracticePages(ModuleFile& m, Symbol& navigator, int unit, const CourseSource& source,
                        Recordings& recordings) {
    for (int n = 1; n <= 2; ++n) {
        const listening::PracticeRow* row = listening::findPracticeRow(unit, n);
        const std::vector<std::string>& words = source.unit(unit).practice.at(static_cast<std::size_t>(n - 1));
        if (!row || words.size() != static_cast<std::size_t>(row->buttons))
            throw std::logic_error("practice page " + std::to_string(n) + " of unit " + std::to_string(unit) +
                                   " has no row or a word list of another length");
        const std::string name = "Page" + std::to_string(n);
        navigator.instance(name, name, 0, 0)["frames"] = {n, n};
        Symbol& page = m.symbol(name, std::string(row->className));
        art::label(page, "Practice \u2014 page " + std::to_string(n) + " of 2", kCentre, 150, 900, kTitle);
        art::label(page, unitLine(unit), kCentre, 206, 900, {.size = 30});
        art::label(page, source.instructions().practice, kCentre, 250, 900, {.size = 28, .color = kBerry});
        // White cards on page 2: the yellow of many pictures (hands, faces, medals) vanishes on kSun.
        placeWordButtons(m, page, name, source, unit, words, n == 1 ? kSky : kPanel);

        const std::vector<std::string> sounds = listening::practiceSounds(*row);
        for (std::size_t k = 0; k < sounds.size(); ++k) recordings.add(m, sounds[k], words[k]);
    }
}

}  // namespace content
