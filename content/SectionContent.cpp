#include "SectionContent.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Art.h"
#include "ExerciseArt.h"
#include "PageArt.h"
#include "Sections.h"
#include "course/ModuleTree.h"
#include "exercises/PagePlan.h"
#include "shell/NavigatorSounds.h"

namespace content {

using namespace palette;
using namespace section;

namespace {

// --- units ---

// The exercise pages of the plan, each on its own navigator frame, with the artwork every kind
// present shares written once.
void writeExercisePages(ModuleFile& m, Symbol& navigator, std::span<const exercises::PlannedPage> pages,
                        const CourseSource& source, Recordings& recordings) {
    exercise::writeLibrary(m);
    std::set<std::size_t> kindsWritten;
    for (const exercises::PlannedPage& page : pages)
        std::visit(
            [&](const auto* row) {
                if (kindsWritten.insert(page.row.index()).second) writeKindLibrary(m, *row, source);
                writeExercisePage(m, navigator, page.frame, *row, source, recordings);
            },
            page.row);
}

// A section the navigator turns: an empty root, and the library symbol "Main" the root's code
// creates, with a page clip standing on each frame alone.
void writeNavigatedSection(const std::filesystem::path& appDir, const CourseSource& source, Recordings& recordings,
                           int unit, int sectionIndex) {
    const std::string_view section = course::kSections[static_cast<std::size_t>(sectionIndex)];
    ModuleFile m{course::unitSectionPath(unit, section)};
    m.symbol("SectionRoot", "ModuleRoot");
    const std::span<const exercises::PlannedPage> planned = exercises::pagesOf(unit, section);
    // The practice navigator turns its two pages.
    const int pages = section == "practice" ? 2 : std::max<int>(1, static_cast<int>(planned.size()));

    Symbol& navigator = m.symbol("Main", "Main", pages);
    // The page area, behind every page.
    art::panel(navigator, kPanelX, kPanelY, kPanelW, kPanelH);
    if (section == "practice")
        writePracticePages(m, navigator, unit, source, recordings);
    else
        writeExercisePages(m, navigator, planned, source, recordings);
    addPageButtons(m, navigator, 696);

    m.setRoot("SectionRoot");
    m.write(appDir);

    // The navigators speak the instructions the pages they open show.
    const Instructions& say = source.instructions();
    if (section == "practice") {
        recordings.add(m, shell::kPracticeOpen, say.practice);
        recordings.add(m, shell::kPracticeNext, say.practiceNext);
    } else if (section == "review") {
        recordings.add(m, shell::kReviewOpen, say.review);
    }
}

// --- the dictionary book ---

// A page of the book per letter, A to Z: the letter on the left, its words with their pictures on
// the right, fewer than three standing in the middle of the page.
void writeDictionaryBook(const std::filesystem::path& appDir, const CourseSource& source) {
    ModuleFile m{std::string(course::kDictionaryBook)};
    m.symbol("BookRoot").instance("Book", "container_mc_1", 0, 0);

    const std::vector<DictionaryLetter>& letters = source.dictionary();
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
        const auto words = static_cast<double>(letter.entries.size());
        for (std::size_t i = 0; i < letter.entries.size(); ++i) {
            const double y = 200 + 89 * (3 - words) + 178 * static_cast<double>(i);
            const DictionaryEntry& entry = letter.entries[i];
            pageart::picture(page, source, entry.picture, entry.word, 604, y, 130);
            art::label(page, entry.word, 828, y, 264,
                       {.size = pageart::fittedSize(entry.word, 264, 48), .bold = true, .align = "left"});
        }
    }
    addPageButtons(m, bookSymbol, 718);

    m.setRoot("BookRoot");
    m.write(appDir);
}

}  // namespace

void writeSections(const std::filesystem::path& appDir, const CourseSource& source, Recordings& recordings) {
    pageart::copyImages(source, appDir);
    for (int unit = 1; unit <= course::kUnits; ++unit)
        for (std::size_t i = 0; i < course::kSections.size(); ++i) {
            if (course::kSections[i] == "poster")
                writePoster(appDir, unit, source, recordings);
            else
                writeNavigatedSection(appDir, source, recordings, unit, static_cast<int>(i));
        }
    for (int story = 1; story <= course::kStories; ++story) writeStory(appDir, story, source, recordings);
    writeDictionaryBook(appDir, source);
}

}  // namespace content
