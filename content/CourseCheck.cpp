#include "CourseCheck.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "KindChecks.h"
#include "KindPages.h"
#include "ShownChecks.h"
#include "course/ModuleTree.h"
#include "exercises/choice/ChoiceCatalogue.h"
#include "exercises/drag/CategorySort.h"
#include "exercises/drag/DragCatalogue.h"
#include "exercises/drag/LineCatalogue.h"
#include "listening/PosterPage.h"
#include "listening/PracticeTable.h"

namespace content {

namespace {

constexpr std::size_t kStoryPages = 8;
constexpr std::size_t kDictionaryWords = 3;

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }
std::string count(std::size_t n, std::string_view thing) {
    return std::to_string(n) + " " + std::string(thing) + (n == 1 ? "" : "s");
}

class Checker {
public:
    Checker(const CourseSource& source, Problems& problems) : s_(source), problems_(problems) {}

    void picture(const std::string& where, std::string_view name) {
        if (!name.empty() && !s_.findPicture(name))
            problems_.add(where, "unknown picture " + inQuotes(name) + " (not in pictures.json)");
    }
    void item(const std::string& where, const Item& i) { picture(where, i.picture); }
    void question(const std::string& where, const Question& q) {
        item(where + " prompt", q.prompt);
        for (const Item& c : q.choices) item(where, c);
    }

    void pictures() {
        for (const auto& [name, p] : s_.pictures()) {
            if (p.image.empty()) continue;
            const std::string where = "pictures.json, picture " + inQuotes(name);
            const std::filesystem::path file(p.image);
            const bool inside = file.is_relative() && !p.image.empty() &&
                                std::none_of(file.begin(), file.end(), [](const auto& part) { return part == ".."; });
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
        if (buttons.size() != row->words) {
            problems_.add(where, "has " + count(buttons.size(), "button") + ", the poster page places " +
                                     std::to_string(row->words));
            return;
        }
        std::map<unsigned, unsigned> firstSlot;  // recording -> the first slot that plays it
        for (unsigned slot = 0; slot < row->words; ++slot) {
            known(unit, where, buttons[slot]);
            const unsigned file = listening::wordFileOf(*row, slot);
            const auto [it, fresh] = firstSlot.try_emplace(file, slot);
            if (!fresh && buttons[it->second] != buttons[slot])
                problems_.add(where, "buttons " + std::to_string(it->second + 1) + " and " + std::to_string(slot + 1) +
                                         " play the same recording but show " + inQuotes(buttons[it->second]) +
                                         " and " + inQuotes(buttons[slot]));
        }
    }

    void practice(const UnitContent& unit) {
        const std::string where = unit.folder + "/words.json, practice";
        if (unit.practice.size() != 2) {
            problems_.add(where, "has " + count(unit.practice.size(), "page") + ", the practice module has 2");
            return;
        }
        for (int n = 1; n <= 2; ++n) {
            const listening::PracticeRow* row = listening::findPracticeRow(unit.unit, n);
            const auto& words = unit.practice[static_cast<std::size_t>(n - 1)];
            const std::string at = where + " page " + std::to_string(n);
            if (row && words.size() != static_cast<std::size_t>(row->buttons))
                problems_.add(at, "has " + count(words.size(), "word") + ", the page places " +
                                      std::to_string(row->buttons) + " buttons");
            for (const std::string& w : words) known(unit, at, w);
        }
    }

    void choicePages(const UnitContent& unit) {
        std::vector<const exercises::ChoicePage*> rows;
        for (const std::string_view section : course::kExerciseSections)
            for (const exercises::ChoicePage& row : exercises::choicePagesOf(unit.unit, section)) rows.push_back(&row);
        checkKindPages(unit, "choice", "single-choice", rows, problems_,
                       [this](const PageContent& p, const exercises::ChoicePage& row) { choicePage(p, row); });
    }

    // The choices of one question or the example against the count the page places and its key.
    void choices(const std::string& where, const Question& q, int expected, int key) {
        if (static_cast<int>(q.choices.size()) != expected) {
            problems_.add(where,
                          "has " + count(q.choices.size(), "choice") + ", the page places " + std::to_string(expected));
            return;
        }
        for (std::size_t a = 0; a < q.choices.size(); ++a)
            for (std::size_t b = a + 1; b < q.choices.size(); ++b)
                if (q.choices[a] == q.choices[b])
                    problems_.add(where, "choices " + std::to_string(a + 1) + " and " + std::to_string(b + 1) +
                                             " are the same, " + describe(q.choices[a]));
        const auto at = std::find(q.choices.begin(), q.choices.end(), q.answer);
        if (at == q.choices.end()) {
            problems_.add(where, "the answer " + describe(q.answer) + " is not one of its choices");
            return;
        }
        const int place = static_cast<int>(at - q.choices.begin()) + 1;
        if (key > 0 && place != key)
            problems_.add(where, "the right choice " + describe(q.answer) + " is choice " + std::to_string(place) +
                                     ", the page's key says choice " + std::to_string(key));
    }

    void choicePage(const PageContent& p, const exercises::ChoicePage& row) {
        const std::string where = p.where();
        if (static_cast<int>(p.questions.size()) != row.questions)
            problems_.add(where, "has " + count(p.questions.size(), "question") + ", the page asks " +
                                     std::to_string(row.questions));
        for (std::size_t i = 0; i < p.questions.size() && static_cast<int>(i) < row.questions; ++i) {
            const int key = i < row.rightAns.size() ? row.rightAns[i] - '0' : 0;
            const std::string at = where + ", question " + std::to_string(i + 1);
            choices(at, p.questions[i], row.choices, key);
            question(at, p.questions[i]);
        }
        if (row.inertRowChoices > 0 && !p.example)
            problems_.add(where, "needs an example: the page places a worked row of " +
                                     std::to_string(row.inertRowChoices) + " choices");
        if (p.example) {
            if (row.inertRowChoices == 0)
                problems_.add(where, "has an example, but the page places no worked row");
            else
                choices(where + ", the example", *p.example, row.inertRowChoices, 0);
            question(where + ", the example", *p.example);
        }
        if (!p.pairs.empty()) problems_.add(where, "a single-choice page has no pairs");
        const int placed = row.wordSounds ? row.wordSounds->placed : 0;
        if (static_cast<int>(p.words.size()) != placed)
            problems_.add(where, "has " + count(p.words.size(), "word") + " for its sound buttons, the page places " +
                                     std::to_string(placed));
        if (row.wordSounds)
            sharedRecordings(p, row.unit, row.section, row.wordSounds->folder, row.wordSounds->firstFile,
                             row.wordSounds->wired);
    }

    // Two pages of a module that play one recording must show it with the same words: the first
    // `wired` words of `p` play "sounds/" + folder + "/word" + (firstFile + n) + ".mp3".
    void sharedRecordings(const PageContent& p, int unit, std::string_view section, std::string_view folder,
                          int firstFile, int wired) {
        for (int n = 0; n < wired && n < static_cast<int>(p.words.size()); ++n) {
            const std::string file = course::unitSectionPath(unit, section) + "/sounds/" + std::string(folder) +
                                     "/word" + std::to_string(firstFile + n) + ".mp3";
            const std::string& word = p.words[static_cast<std::size_t>(n)];
            const auto [it, fresh] = recordings_.try_emplace(file, word, p.where());
            if (!fresh && it->second.first != word)
                problems_.add(p.where(), "word " + std::to_string(n + 1) + " " + inQuotes(word) +
                                             " shares its recording with " + it->second.second + ", which says " +
                                             inQuotes(it->second.first));
        }
    }

    // Every drag-and-drop page of the unit has its content, and each fits its row: a pair per
    // item (item n's words and target n's picture or sentence ending, the same kind of target on
    // the whole page), or on the category-sort page the two groups with as many words as the
    // page's key puts in each.
    void dragPages(const UnitContent& unit) {
        std::vector<const exercises::DragPage*> rows;
        for (const std::string_view section : course::kExerciseSections)
            for (const exercises::DragPage& row : exercises::dragPagesOf(unit.unit, section)) rows.push_back(&row);
        checkKindPages(unit, "drag", "drag-and-drop", rows, problems_,
                       [this](const PageContent& p, const exercises::DragPage& row) { dragPage(p, row); });
    }

    void dragPage(const PageContent& p, const exercises::DragPage& row) {
        const std::string where = p.where();
        if (!p.questions.empty() || p.example || !p.words.empty())
            problems_.add(where, "a drag-and-drop page has no questions, example or word buttons");
        if (row.categorySort) {
            if (!p.pairs.empty()) problems_.add(where, "the sorting page has categories, not pairs");
            if (p.categories.size() != static_cast<std::size_t>(exercises::kCategories)) {
                problems_.add(where, "has " + count(p.categories.size(), "category") + ", the page sorts into " +
                                         std::to_string(exercises::kCategories));
                return;
            }
            for (std::size_t c = 0; c < p.categories.size(); ++c) {
                const auto expected = static_cast<std::size_t>(
                    std::count(exercises::kDragQuestion.begin(), exercises::kDragQuestion.end(), static_cast<int>(c)));
                if (p.categories[c].words.size() != expected)
                    problems_.add(where, "category " + inQuotes(p.categories[c].name) + " has " +
                                             count(p.categories[c].words.size(), "word") + ", the page's key puts " +
                                             std::to_string(expected) + " items in it");
            }
            return;
        }
        if (!p.categories.empty()) problems_.add(where, "only the sorting page has categories");
        if (!onePairPerItem(where, p, row.items)) return;
        for (std::size_t i = 0; i < p.pairs.size(); ++i) {
            const std::string at = where + ", pair " + std::to_string(i + 1);
            const Pair& pair = p.pairs[i];
            if (pair.item.text.empty() || !pair.item.picture.empty())
                problems_.add(at, "the item is a word card: words alone, no picture");
            const bool picture = !pair.target.picture.empty(), ending = !pair.target.text.empty();
            if (picture == ending)
                problems_.add(at,
                              "the target is a picture alone or a sentence ending alone, not " + describe(pair.target));
            if (picture != !p.pairs.front().target.picture.empty())
                problems_.add(at, "the targets of one page are all pictures or all sentence endings");
            item(at, pair.target);
        }
    }

    // A drag page of either kind holds a pair for each item it places.
    bool onePairPerItem(const std::string& where, const PageContent& p, int items) {
        if (p.pairs.size() == static_cast<std::size_t>(items)) return true;
        problems_.add(where,
                      "has " + count(p.pairs.size(), "pair") + ", the page places " + std::to_string(items) + " items");
        return false;
    }

    // Every line-matching page of the unit has its content, and each fits its row: a pair per
    // item (item n and its partner, target n), no two items or two partners alike, and a word
    // for each of its word-sound buttons.
    void matchPages(const UnitContent& unit) {
        checkKindPages(unit, "match", "line-matching", rowsOf(exercises::linePages(), unit.unit), problems_,
                       [this](const PageContent& p, const exercises::LinePage& row) { matchPage(p, row); });
    }

    void matchPage(const PageContent& p, const exercises::LinePage& row) {
        const std::string where = p.where();
        if (!p.questions.empty() || p.example || !p.categories.empty())
            problems_.add(where, "a line-matching page has pairs, not questions, an example or categories");
        const int buttons = row.wordSounds ? row.wordSounds->count : 0;
        if (static_cast<int>(p.words.size()) != buttons)
            problems_.add(where, "has " + count(p.words.size(), "word") + " for its sound buttons, the page places " +
                                     std::to_string(buttons));
        if (!onePairPerItem(where, p, row.items)) return;
        for (std::size_t i = 0; i < p.pairs.size(); ++i) {
            const std::string at = where + ", pair " + std::to_string(i + 1);
            item(at + " item", p.pairs[i].item);
            item(at + " target", p.pairs[i].target);
            for (std::size_t j = 0; j < i; ++j) {
                if (p.pairs[j].item == p.pairs[i].item)
                    problems_.add(at, "its item is pair " + std::to_string(j + 1) + "'s, " + describe(p.pairs[i].item));
                if (p.pairs[j].target == p.pairs[i].target)
                    problems_.add(at,
                                  "its target is pair " + std::to_string(j + 1) + "'s, " + describe(p.pairs[i].target));
            }
        }
        if (row.wordSounds)
            sharedRecordings(p, row.unit, row.section, row.wordSounds->folder, row.wordSounds->firstFile, buttons);
    }

    // The pictures of the pages of the kinds still to be checked against their keys.
    void otherPages(const UnitContent& unit) {
        for (const auto& [kind, pages] : unit.pages) {
            if (kind == "choice" || kind == "drag" || kind == "match") continue;
            for (const PageContent& p : pages) {
                for (std::size_t i = 0; i < p.questions.size(); ++i)
                    question(p.where() + ", question " + std::to_string(i + 1), p.questions[i]);
                for (std::size_t i = 0; i < p.pairs.size(); ++i) {
                    item(p.where() + ", pair " + std::to_string(i + 1), p.pairs[i].item);
                    item(p.where() + ", pair " + std::to_string(i + 1), p.pairs[i].target);
                }
            }
        }
    }

    void stories() {
        for (const Story& story : s_.stories()) {
            if (story.pages.size() != kStoryPages)
                problems_.add(story.file, "has " + count(story.pages.size(), "page") + ", a story has " +
                                              std::to_string(kStoryPages));
            for (std::size_t i = 0; i < story.pages.size(); ++i) {
                const std::string where = story.file + ", page " + std::to_string(i + 1);
                const StoryPage& page = story.pages[i];
                if (page.sky.empty() && page.ground.empty()) problems_.add(where, "has no picture");
                for (const std::string& p : page.sky) picture(where, p);
                for (const std::string& p : page.ground) picture(where, p);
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
            const std::string expected(1, static_cast<char>('A' + i));
            if (i < 26 && l.letter != expected)
                problems_.add(where, "stands at place " + std::to_string(i + 1) + ", where " + inQuotes(expected) +
                                         " belongs: the book runs from A to Z");
            if (l.entries.empty() || l.entries.size() > kDictionaryWords)
                problems_.add(where, "has " + count(l.entries.size(), "word") + ", a page shows 1 to " +
                                         std::to_string(kDictionaryWords));
            for (const DictionaryEntry& e : l.entries) {
                picture(where + ", word " + inQuotes(e.word), e.picture);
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
    std::map<std::string, std::pair<std::string, std::string>> recordings_;  // file -> (words, page)
};

}  // namespace

void checkCourse(const CourseSource& source, Problems& problems) {
    Checker check(source, problems);
    check.pictures();
    for (int u = 1; u <= course::kUnits; ++u) {
        const UnitContent& unit = source.unit(u);
        check.vocabulary(unit);
        check.poster(unit);
        check.practice(unit);
        check.choicePages(unit);
        check.dragPages(unit);
        check.matchPages(unit);
        check.otherPages(unit);
        checkSelectTypingAndSearchPages(source, unit, problems);
        checkShownWords(source, unit, problems);
    }
    check.stories();
    check.dictionary();
}

CourseSource readCheckedCourse(const std::filesystem::path& root) {
    Problems problems;
    CourseSource source = CourseSource::read(root, problems);
    checkCourse(source, problems);
    if (!problems.empty())
        throw ContentRefused("the course content in " + root.string() + " is refused:\n" + problems.text());
    return source;
}

}  // namespace content
