#include "SectionContent.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "Art.h"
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
void writeNavigatedSection(const std::filesystem::path& appDir, Recordings& recordings, int unit, int sectionIndex) {
    const std::string_view section = shell::kSections[static_cast<std::size_t>(sectionIndex)];
    ModuleFile m{shell::unitSectionPath(unit, section)};
    m.symbol("SectionRoot", "ModuleRoot");
    // The exercise pages come first; placeholders fill the module up to its usual length.
    const int exercisePages = section == "practice" ? 0 : choicePageCount(unit, section);
    const int pages = std::max(pagesOf(section), exercisePages);

    Symbol& navigator = m.symbol("Main", "Main", pages);
    art::panel(navigator, kPanelX, kPanelY, kPanelW, kPanelH);
    if (section == "practice") {
        writePracticePages(m, navigator, unit, recordings);
    } else {
        writeChoicePages(m, navigator, unit, section, recordings);
        writePlaceholderPages(m, navigator, unit, sectionIndex, exercisePages + 1, pages);
    }
    addPageButtons(m, navigator, 696);

    m.setRoot("SectionRoot");
    m.write(appDir);

    const std::string u = "Unit " + std::to_string(unit) + ". ";
    if (section == "practice") {
        recordings.add(m, shell::Navigator::kPracticeOpen, u + "Practice. Listen and say.");
        recordings.add(m, shell::Navigator::kPracticeNext, "Next page. Listen and say.");
    } else if (section == "review") {
        recordings.add(m, shell::Navigator::kReviewOpen, u + "Review. Let's see what you remember.");
    }
}

// --- the dictionary book ---

struct Word {
    std::string_view word;
    art::Drawing drawing;
};
struct Letter {
    std::string_view letters;
    std::array<Word, 3> words;
};

constexpr std::array<Letter, 12> kLetters{{
    {"A a", {{{"apple", {art::apple, kBerry}}, {"ant", {art::bug, kBerry}}, {"arrow", {art::arrow, kSky}}}}},
    {"B b", {{{"ball", {art::ball, kBerry}}, {"bus", {art::bus, kSun}}, {"box", {art::box, kSky}}}}},
    {"C c", {{{"cat", {art::cat, kSky}}, {"car", {art::car, kBerry}}, {"cup", {art::cup, kLeaf}}}}},
    {"D d", {{{"dog", {art::dog, kSun}}, {"door", {art::door, kBerry}}, {"drum", {art::drum, kSky}}}}},
    {"E e", {{{"egg", {art::egg, kPaper}}, {"eye", {art::eye, kSky}}, {"envelope", {art::envelope, kSun}}}}},
    {"F f", {{{"fish", {art::fish, kSun}}, {"flower", {art::flower, kBerry}}, {"flag", {art::flag, kLeaf}}}}},
    {"G g", {{{"grapes", {art::grapes, kBerry}}, {"gift", {art::gift, kSky}}, {"globe", {art::globe, kSky}}}}},
    {"H h", {{{"hat", {art::hat, kSky}}, {"house", {art::house, kSun}}, {"heart", {art::heart, kBerry}}}}},
    {"I i", {{{"ice cream", {art::iceCream, kBerry}}, {"igloo", {art::igloo, kPanel}}, {"insect", {art::bug, kLeaf}}}}},
    {"J j", {{{"jam", {art::jam, kBerry}}, {"juice", {art::juice, kSun}}, {"jellyfish", {art::jellyfish, kSky}}}}},
    {"K k", {{{"kite", {art::kite, kBerry}}, {"key", {art::key, kSun}}, {"kitten", {art::cat, kSun}}}}},
    {"L l", {{{"lemon", {art::lemon, kSun}}, {"leaf", {art::leaf, kLeaf}}, {"lion", {art::lion, kSun}}}}},
}};

void writeDictionaryBook(const std::filesystem::path& appDir) {
    ModuleFile m{std::string(shell::kDictionaryBook)};
    m.symbol("BookRoot").instance("Book", "container_mc_1", 0, 0);

    const int pages = static_cast<int>(kLetters.size());
    Symbol& bookSymbol = m.symbol("Book", "container_mc_1", pages);
    // The cover, two facing pages and the spine between them.
    bookSymbol.shape({stroked(roundRect(28, 96, 968, 580, 30, kBerry), art::kOutline, kInk),
                      stroked(roundRect(50, 112, 458, 548, 18, kPanel), 3, kInk),
                      stroked(roundRect(516, 112, 458, 548, 18, kPanel), 3, kInk),
                      art::line({{512, 112}, {512, 660}}, art::kOutline)});

    for (int n = 1; n <= pages; ++n) {
        const Letter& letter = kLetters[static_cast<std::size_t>(n - 1)];
        const std::string name = "Page" + std::to_string(n);
        bookSymbol.instance(name, name, 0, 0)["frames"] = {n, n};
        Symbol& page = m.symbol(name);
        art::label(page, std::string(letter.letters), 279, 360, 420, {.size = 190, .color = kBerry, .bold = true});
        art::label(page, std::to_string(n), 279, 622, 200, {.size = 30});
        for (std::size_t i = 0; i < letter.words.size(); ++i) {
            const double y = 200 + 178 * static_cast<double>(i);
            art::picture(page, letter.words[i].drawing, 604, y, 130);
            art::label(page, std::string(letter.words[i].word), 828, y, 264,
                       {.size = 48, .bold = true, .align = "left"});
        }
    }
    addPageButtons(m, bookSymbol, 718);

    m.setRoot("BookRoot");
    m.write(appDir);
}

}  // namespace

void writeSections(const std::filesystem::path& appDir, Recordings& recordings) {
    for (int unit = 1; unit <= shell::kUnits; ++unit)
        for (std::size_t i = 0; i < shell::kSections.size(); ++i) {
            if (shell::kSections[i] == "poster")
                writePoster(appDir, unit, recordings);
            else
                writeNavigatedSection(appDir, recordings, unit, static_cast<int>(i));
        }
    for (int story = 1; story <= shell::kStories; ++story) writeStory(appDir, story, recordings);
    writeDictionaryBook(appDir);
}

}  // namespace content
