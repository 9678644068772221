#include "SectionContent.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "Art.h"
#include "PageArt.h"
#include "Sections.h"
#include "shell/ModuleTree.h"
#include "shell/Navigator.h"

namespace content {

using namespace palette;
using namespace section;

namespace {

// How many pages the navigator of each section turns through; the poster is a single page.
constexpr int pagesOf(std::string_view section) { return section == "practice" ? 2 : 3; }

// --- units ---

// Titled placeholder pages on frames `first` to `pages` of the navigator, for the pages still to come.
void writePlaceholderPages(ModuleFile& m, Symbol& navigator, int unit, int sectionIndex, int first, int pages) {
    const std::string kind = art::capitalised(shell::kSections[static_cast<std::size_t>(sectionIndex)]);
    for (int n = first; n <= pages; ++n) {
        const std::string name = "Page" + std::to_string(n);
        navigator.instance(name, name, 0, 0)["frames"] = {n, n};
        Symbol& page = m.symbol(name);
        art::label(page, kind + " \u2014 page " + std::to_string(n) + " of " + std::to_string(pages), kCentre, 150, 900,
                   kTitle);
        art::label(page, unitLine(unit), kCentre, 206, 900, {.size = 30});
        art::picture(page, placeholder(unit + 3 * sectionIndex + n), kCentre, 430, 240);
    }
}

// A section the navigator turns: an empty root, and the library symbol "Main" the root's code
// creates, with a page clip standing on each frame alone.
void writeNavigatedSection(const std::filesystem::path& appDir, const CourseSource& course, Recordings& recordings,
                           int unit, int sectionIndex) {
    const std::string_view section = shell::kSections[static_cast<std::size_t>(sectionIndex)];
    ModuleFile m{shell::unitSectionPath(unit, section)};
    m.symbol("SectionRoot", "ModuleRoot");
    // The exercise pages come first; placeholders fill the module up to its usual length.
    const int exercisePages = section == "practice" ? 0 : choicePageCount(unit, section);
    const int pages = std::max(pagesOf(section), exercisePages);

    Symbol& navigator = m.symbol("Main", "Main", pages);
    art::panel(navigator, kPanelX, kPanelY, kPanelW, kPanelH);
    if (section == "practice") {
        writePracticePages(m, navigator, unit, course, recordings);
    } else {
        writeChoicePages(m, navigator, unit, section, course, recordings);
        writePlaceholderPages(m, navigator, unit, sectionIndex, exercisePages + 1, pages);
    }
    addPageButtons(m, navigator, 696);

    m.setRoot("SectionRoot");
    m.write(appDir);

    // The navigators speak the instructions the pages they open show.
    const Instructions& say = course.instructions();
    if (section == "practice") {
        recordings.add(m, shell::Navigator::kPracticeOpen, say.practice);
        recordings.add(m, shell::Navigator::kPracticeNext, say.practiceNext);
    } else if (section == "review") {
        recordings.add(m, shell::Navigator::kReviewOpen, say.review);
    }
}

// --- the dictionary book ---

// A page of the book per letter, A to Z: the letter on the left, its words with their pictures on
// the right.
void writeDictionaryBook(const std::filesystem::path& appDir, const CourseSource& course) {
    ModuleFile m{std::string(shell::kDictionaryBook)};
    m.symbol("BookRoot").instance("Book", "container_mc_1", 0, 0);

    const std::vector<DictionaryLetter>& letters = course.dictionary();
    const int pages = static_cast<int>(letters.size());
    Symbol& bookSymbol = m.symbol("Book", "container_mc_1", pages);
    // The cover, two facing pages and the spine between them.
    bookSymbol.shape({stroked(roundRect(28, 96, 968, 580, 30, kBerry), art::kOutline, kInk),
                      stroked(roundRect(50, 112, 458, 548, 18, kPanel), 3, kInk),
                      stroked(roundRect(516, 112, 458, 548, 18, kPanel), 3, kInk),
                      art::line({{512, 112}, {512, 660}}, art::kOutline)});

    for (int n = 1; n <= pages; ++n) {
        const DictionaryLetter& letter = letters[static_cast<std::size_t>(n - 1)];
        const std::string name = "Page" + std::to_string(n);
        bookSymbol.instance(name, name, 0, 0)["frames"] = {n, n};
        Symbol& page = m.symbol(name);
        std::string lower = letter.letter;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        art::label(page, letter.letter + " " + lower, 279, 360, 420, {.size = 190, .color = kBerry, .bold = true});
        art::label(page, std::to_string(n), 279, 622, 200, {.size = 30});
        for (std::size_t i = 0; i < letter.entries.size(); ++i) {
            const double y = 200 + 178 * static_cast<double>(i);
            const DictionaryEntry& entry = letter.entries[i];
            pageart::picture(page, course, entry.picture, entry.word, 604, y, 130);
            art::label(page, entry.word, 828, y, 264,
                       {.size = pageart::fittedSize(entry.word, 264, 48), .bold = true, .align = "left"});
        }
    }
    addPageButtons(m, bookSymbol, 718);

    m.setRoot("BookRoot");
    m.write(appDir);
}

}  // namespace

void writeSections(const std::filesystem::path& appDir, const CourseSource& course, Recordings& recordings) {
    pageart::copyImages(course, appDir);
    for (int unit = 1; unit <= shell::kUnits; ++unit)
        for (std::size_t i = 0; i < shell::kSections.size(); ++i) {
            if (shell::kSections[i] == "poster")
                writePoster(appDir, unit, course, recordings);
            else
                writeNavigatedSection(appDir, course, recordings, unit, static_cast<int>(i));
        }
    for (int story = 1; story <= shell::kStories; ++story) writeStory(appDir, story, course, recordings);
    writeDictionaryBook(appDir, course);
}

}  // namespace content
