/*
 * Holds a parsed course against the sizes and word lists its pages need, and adds a line to one
 * Problems list for each mismatch. readCheckedCourse reads the files, runs checkCourse on the
 * result and throws if the list has anything in it. checkCourse takes one Checker through the
 * pictures, the units, the stories and the dictionary, and calls the exercise and shown-word
 * checks once per unit. The checks here report and go on instead of throwing, so one run gathers
 * faults from the whole course.
 */
#include "CourseCheck.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "KindChecks.h"
#include "ShownChecks.h"
#include "SourceFields.h"
#include "course/ModuleTree.h"
#include "listening/PosterTable.h"
#include "listening/PracticeTable.h"

namespace content {

namespace {

constexpr std::size_t kStoryPages = 8;
constexpr std::size_t kDictionaryWords = 3;

using fields::count;
using fields::inQuotes;

class Checker {
public:
    Checker(const CourseSource& source, Problems& problems) : s_(source), problems_(problems) {}

    // An empty name passes, as it stands for no picture at all; a caller that needs one has to
    // test for that itself, as stories() does for a page with neither sky nor ground.
    void picture(const std::string& where, std::string_view name) {
        if (!name.empty() && !s_.findPicture(name))
            problems_.add(where, "unknown picture " + inQuotes(name) + " (not in pictures.json)");
    }

    void pictures() {
        for (const auto& [name, p] : s_.pictures()) {
            if (p.image.empty()) continue;
            const std::string where = "pictures.json, picture " + inQuotes(name);
            const std::filesystem::path file(p.image);
            // Judged by the path's parts, not its text: "art/../cat.png" is refused for its ".."
            // part although it would end up inside, while "cat..old.png" passes.
            const bool inside = file.is_relative() && !p.image.empty() &&
                                std::none_of(file.begin(), file.end(), [](const auto& part) { return part == ".."; });
            // A picture gets one message at most, and the disk is asked only once the place and
            // extension are right. The extension is compared exactly, so "cat.PNG" is refused.
            if (!inside)
                problems_.add(where, "image " + inQuotes(p.image) + " must lie inside the content folder");
            else if (file.extension() != ".png")
                problems_.add(where, "image " + inQuotes(p.image) + " is not a .png file");
            else if (!std::filesystem::is_regular_file(s_.root() / file))
                problems_.add(where, "image " + inQuotes(p.image) + " does not exist");
        }
    }

    void vocabulary(const UnitContent& unit) {
        const std::string file = unit.folder + "/words.json";
        std::set<std::string> seen;
        for (const Word& w : unit.words) {
            // The comparison is exact, so "Cat" and "cat" count as two words. A repeat matters
            // because CourseSource::findWord stops at the first match and would not reach the
            // second entry's picture or sentence.
            if (!seen.insert(w.word).second) problems_.add(file, "the word " + inQuotes(w.word) + " is listed twice");
            picture(file + ", word " + inQuotes(w.word), w.picture);
        }
    }

    // Every word a listening page shows is a word of the unit, so that it has its picture.
    void known(const UnitContent& unit, const std::string& where, const std::string& word) {
        if (!s_.findWord(unit.unit, word))
            problems_.add(where, inQuotes(word) + " is not a word of the unit (add it to the words)");
    }

    void poster(const UnitContent& unit) {
        const std::string where = unit.folder + "/words.json, poster";
        const listening::PosterRow* row = listening::posterRow(unit.unit);
        if (!row) return;
        const std::vector<std::string>& buttons = unit.poster.buttons;
        // The loop below indexes the buttons by slot up to row->words, so a list of another length
        // has to end the check here.
        if (buttons.size() != row->words) {
            problems_.add(where, "has " + count(buttons.size(), "button") + ", the poster page places " +
                                     std::to_string(row->words));
            return;
        }
        std::map<unsigned, unsigned> firstSlot;  // recording -> the first slot that plays it
        for (unsigned slot = 0; slot < row->words; ++slot) {
            known(unit, where, buttons[slot]);
            const unsigned file = listening::wordFileOf(*row, slot);
            // try_emplace leaves an earlier entry alone, so later slots are compared with the
            // first one that plays the recording. If slots 0 and 3 share a file, slot 0 is stored,
            // slot 3 finds it, and differing words are reported as buttons 1 and 4.
            const auto [it, fresh] = firstSlot.try_emplace(file, slot);
            if (!fresh && buttons[it->second] != buttons[slot])
                problems_.add(where, "buttons " + std::to_string(it->second + 1) + " and " + std::to_string(slot + 1) +
                                         " play the same recording but show " + inQuotes(buttons[it->second]) +
                                         " and " + inQuotes(buttons[slot]));
        }
    }

    void practice(const UnitContent& unit) {
        const std::string where = unit.folder + "/words.json, practice";
        // Returning here keeps the index n - 1 below within the list.
        if (unit.practice.size() != 2) {
            problems_.add(where, "has " + count(unit.practice.size(), "page") + ", the practice module has 2");
            return;
        }
        for (int n = 1; n <= 2; ++n) {
            const listening::PracticeRow* row = listening::findPracticeRow(unit.unit, n);
            const auto& words = unit.practice[static_cast<std::size_t>(n - 1)];
            const std::string at = where + " page " + std::to_string(n);
            // Without a row there is no button count to compare, but the page's words are still
            // looked up.
            if (row && words.size() != static_cast<std::size_t>(row->buttons))
                problems_.add(at, "has " + count(words.size(), "word") + ", the page places " +
                                      std::to_string(row->buttons) + " buttons");
            for (const std::string& w : words) known(unit, at, w);
        }
    }

    void stories() {
        for (const Story& story : s_.stories()) {
            // A wrong page count does not end the check: the pages that are there are still
            // examined.
            if (story.pages.size() != kStoryPages)
                problems_.add(story.file, "has " + count(story.pages.size(), "page") + ", a story has " +
                                              std::to_string(kStoryPages));
            for (std::size_t i = 0; i < story.pages.size(); ++i) {
                const std::string where = story.file + ", page " + std::to_string(i + 1);
                const StoryPage& page = story.pages[i];
                if (page.sky.empty() && page.ground.empty()) problems_.add(where, "has no picture");
                for (const std::string& p : page.sky) picture(where, p);
                for (const std::string& p : page.ground) picture(where, p);
                // The sleeper's own name needs no lookup, because it must be among the ground
                // pictures, which were looked up just above. What is looked up is the shared sleep
                // picture.
                for (const std::string& p : page.asleep) {
                    picture(where, kSleepPicture);
                    if (std::find(page.ground.begin(), page.ground.end(), p) == page.ground.end())
                        problems_.add(where, "the sleeper " + inQuotes(p) + " is not among the pictures on its ground");
                }
            }
        }
    }

    void dictionary() {
        const auto& letters = s_.dictionary();
        if (letters.size() != 26)
            problems_.add("dictionary.json", "has " + count(letters.size(), "letter") + ", not 26");
        for (std::size_t i = 0; i < letters.size(); ++i) {
            const DictionaryLetter& l = letters[i];
            const std::string where = "dictionary.json, letter " + inQuotes(l.letter);
            // Place 2 expects 'A' + 2, which is "C". The test of i below keeps entries past the
            // 26th out of this comparison; the letter count has already reported them.
            const std::string expected(1, static_cast<char>('A' + i));
            if (i < 26 && l.letter != expected)
                problems_.add(where, "stands at place " + std::to_string(i + 1) + ", where " + inQuotes(expected) +
                                         " belongs: the book runs from A to Z");
            if (l.entries.empty() || l.entries.size() > kDictionaryWords)
                problems_.add(where, "has " + count(l.entries.size(), "word") + ", a page shows 1 to " +
                                         std::to_string(kDictionaryWords));
            for (const DictionaryEntry& e : l.entries) {
                picture(where + ", word " + inQuotes(e.word), e.picture);
                // The size test comes first because front() on an empty string is undefined, and
                // the casts are there because tolower accepts only unsigned char values and EOF.
                // Case is ignored: "Apple" and "apple" both fit "A".
                if (l.letter.size() != 1 || e.word.empty() ||
                    std::tolower(static_cast<unsigned char>(e.word.front())) !=
                        std::tolower(static_cast<unsigned char>(l.letter.front())))
                    problems_.add(where, "the word " + inQuotes(e.word) + " does not begin with " + inQuotes(l.letter));
            }
        }
    }

private:
    const CourseSource& s_;
    Problems& problems_;
};

}  // namespace

// Relies on the source having kUnits units, since unit() throws for a number beyond the list;
// CourseSource::read creates them all even when their files are refused. The order of the calls is
// the order of the messages.
void checkCourse(const CourseSource& source, Problems& problems) {
    Checker check(source, problems);
    check.pictures();
    for (int u = 1; u <= course::kUnits; ++u) {
        const UnitContent& unit = source.unit(u);
        check.vocabulary(unit);
        check.poster(unit);
        check.practice(unit);
        checkExercisePages(source, unit, problems);
        checkShownWords(source, unit, problems);
    }
    check.stories();
    check.dictionary();
}

CourseSource readCheckedCourse(const std::filesystem::path& root) {
    Problems problems;
    CourseSource source = CourseSource::read(root, problems);
    // Runs even after reading has reported problems, so that one run shows both sorts. What could
    // not be read is then checked as empty: an unreadable words.json is also reported as having 0
    // practice pages.
    checkCourse(source, problems);
    if (!problems.empty())
        throw ContentRefused("the course content in " + root.string() + " is refused:\n" + problems.text());
    return source;
}

}  // namespace content
