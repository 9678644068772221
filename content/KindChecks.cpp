/*
 * Compares a unit's exercise pages, as the course source holds them, with the catalogue rows that
 * say what each page places and which answers are right, and reports each mismatch as a line in
 * Problems. checkExercisePages goes through the kinds; for each it first looks at what needs no
 * row, then has checkKindPages hand pages and their rows to the Checker, where the row's type
 * picks the check. Some checks add faults straight to Problems and go on, while others throw and
 * are caught in fits. One Checker serves the whole unit, because it remembers which words each
 * recording was given.
 */
#include "KindChecks.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "KindFields.h"
#include "KindPages.h"
#include "KindSource.h"
#include "Phrases.h"
#include "course/ModuleTree.h"
#include "exercises/PageKinds.h"
#include "exercises/drag/DragNames.h"

namespace content {

namespace {

// A fault of the page being checked; the first one ends the check of a multi-select, typing or
// word-search page.
struct Fault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Leaves the page's check from any depth; it may be called only under fits, which turns the throw
// into a line of Problems.
[[noreturn]] void fault(const std::string& what) { throw Fault(what); }

using fields::count;
using fields::inQuotes;

// One check a kind, each an overload of `page` on the kind's row: the single-choice,
// drag-and-drop and line-matching checks report every fault of a page, the others the first.
class Checker {
public:
    Checker(const CourseSource& source, Problems& problems) : source_(source), problems_(problems) {}

    // --- single choice ---

    // The choices of one question or the example against the count the page places and its key.
    void choices(const std::string& where, const Question& q, int expected, int key) {
        // A wrong number of choices ends the check here, since positions in such a list could not
        // be held against the page's key.
        if (static_cast<int>(q.choices.size()) != expected) {
            problems_.add(where,
                          "has " + count(q.choices.size(), "choice") + ", the page places " + std::to_string(expected));
            return;
        }
        // Compares each couple of choices once. Items are equal only if both text and picture
        // agree, so one word with two different pictures passes as two choices.
        for (std::size_t a = 0; a < q.choices.size(); ++a)
            for (std::size_t b = a + 1; b < q.choices.size(); ++b)
                if (q.choices[a] == q.choices[b])
                    problems_.add(where, "choices " + std::to_string(a + 1) + " and " + std::to_string(b + 1) +
                                             " are the same, " + describe(q.choices[a]));
        // Finds the first equal choice, so if the answer stands there twice the earlier place is
        // the one compared with the key.
        const auto at = std::find(q.choices.begin(), q.choices.end(), q.answer);
        if (at == q.choices.end()) {
            problems_.add(where, "the answer " + describe(q.answer) + " is not one of its choices");
            return;
        }
        // Places count from 1 as the key's digits do: an answer equal to the second choice gives
        // place 2 and fits a key of 2. A key of 0 means there is none to compare with.
        const int place = static_cast<int>(at - q.choices.begin()) + 1;
        if (key > 0 && place != key)
            problems_.add(where, "the right choice " + describe(q.answer) + " is choice " + std::to_string(place) +
                                     ", the page's key says choice " + std::to_string(key));
    }

    void page(const PageContent& p, const exercises::ChoicePage& row) {
        const std::string where = p.where();
        if (static_cast<int>(p.questions.size()) != row.questions)
            problems_.add(where, "has " + count(p.questions.size(), "question") + ", the page asks " +
                                     std::to_string(row.questions));
        // Stops at the shorter of the two counts: questions beyond the row's number have no place
        // on the page, and the count fault above already tells of them.
        for (std::size_t i = 0; i < p.questions.size() && static_cast<int>(i) < row.questions; ++i) {
            // rightAns holds one digit a question, so '3' becomes 3. A question past the end of
            // the string gets 0, which turns the key comparison off but leaves the other checks
            // on.
            const int key = i < row.rightAns.size() ? row.rightAns[i] - '0' : 0;
            const std::string at = where + ", question " + std::to_string(i + 1);
            choices(at, p.questions[i], row.choices, key);
            question(at, p.questions[i]);
        }
        if (row.inertRowChoices > 0 && !p.example)
            problems_.add(where, "needs an example: the page places a worked row of " +
                                     std::to_string(row.inertRowChoices) + " choices");
        // The worked row is held against its own number of choices, with key 0 because the row's
        // rightAns speaks of the questions only. Its pictures are looked up even when the page
        // places no such row.
        if (p.example) {
            if (row.inertRowChoices == 0)
                problems_.add(where, "has an example, but the page places no worked row");
            else
                choices(where + ", the example", *p.example, row.inertRowChoices, 0);
            question(where + ", the example", *p.example);
        }
        if (!p.pairs.empty()) problems_.add(where, "a single-choice page has no pairs");
        // placed is the number of buttons and decides how many words are needed; wired, passed on
        // below, is how many of them play a recording of the numbered series.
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
        // The second bound matters when a page has too few words: its count fault does not end the
        // check, so the loop must not index past the list.
        for (int n = 0; n < wired && n < static_cast<int>(p.words.size()); ++n) {
            // With firstFile 5 and wired 3 the words belong to word5.mp3, word6.mp3 and word7.mp3.
            const std::string file = course::unitSectionPath(unit, section) + "/sounds/" + std::string(folder) +
                                     "/word" + std::to_string(firstFile + n) + ".mp3";
            const std::string& word = p.words[static_cast<std::size_t>(n)];
            // The first page to name a file sets its words and later pages are compared with that
            // entry, which is not replaced. The comparison is exact, so a difference in capitals
            // or punctuation counts as different words.
            const auto [it, fresh] = recordings_.try_emplace(file, word, p.where());
            if (!fresh && it->second.first != word)
                problems_.add(p.where(), "word " + std::to_string(n + 1) + " " + inQuotes(word) +
                                             " shares its recording with " + it->second.second + ", which says " +
                                             inQuotes(it->second.first));
        }
    }

    // --- drag and drop ---

    // A pair per item (item n's words and target n's picture or sentence ending, the same kind of
    // target on the whole page), or on the category-sort page the two groups with as many words as
    // the page's key puts in each.
    void page(const PageContent& p, const exercises::DragPage& row) {
        const std::string where = p.where();
        if (!p.questions.empty() || p.example || !p.words.empty())
            problems_.add(where, "a drag-and-drop page has no questions, example or word buttons");
        // The sorting page is checked by its groups alone and returns before the pair checks,
        // which would otherwise ask it for a pair per item.
        if (row.categorySort) {
            if (!p.pairs.empty()) problems_.add(where, "the sorting page has categories, not pairs");
            // The groups are matched to the key by index below, so a wrong number of them ends the
            // check.
            if (p.categories.size() != static_cast<std::size_t>(exercises::kCategories)) {
                problems_.add(where, "has " + count(p.categories.size(), "category") + ", the page sorts into " +
                                         std::to_string(exercises::kCategories));
                return;
            }
            for (std::size_t c = 0; c < p.categories.size(); ++c) {
                // Each entry of kDragQuestion is the category index of one item, so counting c
                // gives the words group c needs. The page writer takes a group's words one by one
                // in key order without a bounds check, so a short list would be read past its end.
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
        // Without a pair for each item the single pairs are not looked at, so one wrong count does
        // not bring a string of further faults.
        if (!onePairPerItem(where, p, row.items)) return;
        for (std::size_t i = 0; i < p.pairs.size(); ++i) {
            const std::string at = where + ", pair " + std::to_string(i + 1);
            const Pair& pair = p.pairs[i];
            if (pair.item.text.empty() || !pair.item.picture.empty())
                problems_.add(at, "the item is a word card: words alone, no picture");
            const bool picture = !pair.target.picture.empty(), ending = !pair.target.text.empty();
            // Equal flags mean the target has both a picture and a text, or neither; both cases
            // are refused.
            if (picture == ending)
                problems_.add(at,
                              "the target is a picture alone or a sentence ending alone, not " + describe(pair.target));
            // The first pair sets the kind of target for the page, as it does in the page writer,
            // which looks only at the first pair to choose between the picture layout and the
            // sentence layout.
            if (picture != !p.pairs.front().target.picture.empty())
                problems_.add(at, "the targets of one page are all pictures or all sentence endings");
            item(at, pair.target);
        }
    }

    // A drag page of either kind holds a pair for each item it places.
    bool onePairPerItem(const std::string& where, const PageContent& p, int items) {
        // False tells the caller to stop, the fault being reported already. The line-matching
        // check relies on this as well.
        if (p.pairs.size() == static_cast<std::size_t>(items)) return true;
        problems_.add(where,
                      "has " + count(p.pairs.size(), "pair") + ", the page places " + std::to_string(items) + " items");
        return false;
    }

    // --- line matching ---

    // A pair per item (item n and its partner, target n), no two items or two partners alike, and
    // a word for each of its word-sound buttons.
    void page(const PageContent& p, const exercises::LinePage& row) {
        const std::string where = p.where();
        if (!p.questions.empty() || p.example || !p.categories.empty())
            problems_.add(where, "a line-matching page has pairs, not questions, an example or categories");
        // A row without word sounds needs an empty word list, not just any list.
        const int buttons = row.wordSounds ? row.wordSounds->count : 0;
        if (static_cast<int>(p.words.size()) != buttons)
            problems_.add(where, "has " + count(p.words.size(), "word") + " for its sound buttons, the page places " +
                                     std::to_string(buttons));
        if (!onePairPerItem(where, p, row.items)) return;
        for (std::size_t i = 0; i < p.pairs.size(); ++i) {
            const std::string at = where + ", pair " + std::to_string(i + 1);
            item(at + " item", p.pairs[i].item);
            item(at + " target", p.pairs[i].target);
            // Looks back at earlier pairs only, so each couple is compared once and the fault is
            // named at the later pair. Two equal items or targets would leave the player no way to
            // tell which line is meant.
            for (std::size_t j = 0; j < i; ++j) {
                if (p.pairs[j].item == p.pairs[i].item)
                    problems_.add(at, "its item is pair " + std::to_string(j + 1) + "'s, " + describe(p.pairs[i].item));
                if (p.pairs[j].target == p.pairs[i].target)
                    problems_.add(at,
                                  "its target is pair " + std::to_string(j + 1) + "'s, " + describe(p.pairs[i].target));
            }
        }
        // On these pages each button counts as wired. The recordings are kept in the same map as
        // those of the single-choice pages, so a clash between the two kinds is found too.
        if (row.wordSounds)
            sharedRecordings(p, row.unit, row.section, row.wordSounds->folder, row.wordSounds->firstFile, buttons);
    }

    // --- multi-select, typing and word search ---

    void page(const PageContent& p, const exercises::MultiSelectPage& row) {
        // The check runs inside fits because it stops by throwing; called bare, its first fault
        // would end the checking of the whole unit.
        fits(p, [&] { selectPage(p, row); });
    }
    void page(const PageContent& p, const exercises::TypingPage& row) {
        fits(p, [&] { typingPage(p, row); });
    }
    void page(const PageContent& p, const exercises::WordSearchPage& row) {
        fits(p, [&] { wordSearchPage(p, row); });
    }

    // What a kind checks on every page of its file, with a row or without: on pages of these
    // kinds, the pictures of the questions and pairs they may carry, which their own checks do
    // not read; nothing on the others.
    template <class Row>
    void anyPage(const PageContent&, std::type_identity<Row>) {}
    // A plain overload wins over the template when both match, so these three kinds come here and
    // the others get the empty body. The type_identity argument carries no data; it only names the
    // row type. A new kind whose own check skips questions and pairs needs such an overload too.
    void anyPage(const PageContent& p, std::type_identity<exercises::MultiSelectPage>) { sharedPictures(p); }
    void anyPage(const PageContent& p, std::type_identity<exercises::TypingPage>) { sharedPictures(p); }
    void anyPage(const PageContent& p, std::type_identity<exercises::WordSearchPage>) { sharedPictures(p); }

    // Adds its faults directly and does not throw, so several unknown pictures of one page are all
    // reported, and the page's own check still runs afterwards.
    void sharedPictures(const PageContent& p) {
        for (std::size_t i = 0; i < p.questions.size(); ++i)
            question(p.where() + ", question " + std::to_string(i + 1), p.questions[i]);
        for (std::size_t i = 0; i < p.pairs.size(); ++i) {
            item(p.where() + ", pair " + std::to_string(i + 1), p.pairs[i].item);
            item(p.where() + ", pair " + std::to_string(i + 1), p.pairs[i].target);
        }
    }

    // Runs a page's check, naming its first fault at the page.
    template <class Check>
    void fits(const PageContent& p, Check check) {
        // Only Fault and Refused become lines of Problems; another exception goes on to the
        // caller. What was added to Problems before the throw stays there.
        try {
            check();
        } catch (const Fault& e) {
            problems_.add(p.where(), e.what());
        } catch (const Refused& e) {
            problems_.add(p.where(), e.what());
        }
    }

    // A picture of a multi-select, typing or word-search page.
    void knownPicture(const std::string& what, const std::string& name) const {
        // Throws where picture below adds a line, so it belongs in checks that run under fits. An
        // empty name means no picture and passes.
        if (!name.empty() && !source_.findPicture(name))
            fault(what + ": unknown picture " + inQuotes(name) + " (not in pictures.json)");
    }

    void selectPage(const PageContent& p, const exercises::MultiSelectPage& row) const {
        const SelectFields f = selectFields(p);
        const std::size_t sounds = row.wordSounds ? static_cast<std::size_t>(row.wordSounds->count) : 0;
        if (p.words.size() != sounds)
            fault("has " + std::to_string(p.words.size()) + " words for its sound buttons, the page has " +
                  std::to_string(sounds));
        // The chip count is settled before the loop, since chip n is taken to be the page's ch n
        // and is held against the key by that index.
        if (f.chips.size() != static_cast<std::size_t>(row.placed))
            fault("has " + std::to_string(f.chips.size()) + " chips, the page places " + std::to_string(row.placed));
        std::set<std::string> shown;
        for (std::size_t n = 0; n < f.chips.size(); ++n) {
            const Chip& chip = f.chips[n];
            const std::string what = "chip ch" + std::to_string(n) + " " + inQuotes(chip.item.text);
            knownPicture(what, chip.item.picture);
            const int k = static_cast<int>(n);
            // Only the first wired chips are in the key. With 10 placed and 8 wired, ch8 and ch9
            // still need known pictures and words of their own, but their right mark is not
            // compared with the key.
            const bool key = k < row.wired && exercises::holds(row.rightAns, k);
            if (k < row.wired && chip.right != key)
                fault(what + " is marked " + (chip.right ? "right" : "wrong") + ", the page's key says " +
                      (key ? "right" : "wrong"));
            // Compared in lower case, so "Apple" and "apple" count as one word. A page of pairs is
            // left out here: a word may come back in another pair, and the pairs check refuses it
            // only within one.
            if (!f.pairs && !shown.insert(lowered(chip.item.text)).second) fault(what + " is on the page twice");
        }
        // Both follow-up checks index the chips by position, so they come after the counts above.
        // A page without pairs and without words has nothing more to compare.
        if (f.pairs)
            pairs(p, row, f);
        else if (!p.words.empty())
            heard(p, row, f);
    }

    // On a page whose buttons say sentences, a wired chip is right exactly when a sentence says it.
    static void heard(const PageContent& p, const exercises::MultiSelectPage& row, const SelectFields& f) {
        // Indexing up to wired relies on the chip count having been checked against placed, and on
        // a row not wiring more chips than it places.
        for (int n = 0; n < row.wired; ++n) {
            const Chip& chip = f.chips[static_cast<std::size_t>(n)];
            const bool said = std::any_of(p.words.begin(), p.words.end(),
                                          [&](const std::string& s) { return heardIn(chip.item.text, s); });
            // Works both ways: a right chip that no button says is a fault, and so is a wrong chip
            // that some button says.
            if (said != chip.right)
                fault("chip ch" + std::to_string(n) + " " + inQuotes(chip.item.text) + " is " +
                      (chip.right ? "right" : "wrong") + " but " + (said ? "is" : "is not") +
                      " said by a word-sound button");
        }
    }

    static void pairs(const PageContent& p, const exercises::MultiSelectPage& row, const SelectFields& f) {
        // Both numbers must be even, or the key would end in the middle of a pair.
        if (row.placed % 2 != 0 || row.wired % 2 != 0) fault("\"pairs\" needs the chips two by two");
        // Eight chips make four pairs and need five words. The local count hides the helper
        // function of that name, which is why the messages here use std::to_string.
        const std::size_t count = f.chips.size() / 2;
        if (p.words.size() != count + 1)
            fault("\"pairs\" needs " + std::to_string(count + 1) + " words: the instruction, then one a pair");
        // The size check above guarantees at least one word, so words[0] exists. The instruction
        // must match exactly, while the words of the pairs are compared in lower case.
        if (p.words[0] != p.instruction) fault("the first word-sound button must say the instruction");
        // Pair k is chips 2k and 2k + 1 and is spoken by words[k + 1]: pair 1 is ch2 and ch3 with
        // words[2], which the message calls word 3.
        for (std::size_t k = 0; k < count; ++k) {
            const Chip& a = f.chips[2 * k];
            const Chip& b = f.chips[2 * k + 1];
            const std::string pair = "chips ch" + std::to_string(2 * k) + " and ch" + std::to_string(2 * k + 1);
            // Equal marks mean two right words or none, and either would leave the button without
            // one word to say. This also covers pairs beyond the wired chips, which the key does
            // not reach.
            if (a.right == b.right) fault(pair + " need exactly one right word");
            if (lowered(a.item.text) == lowered(b.item.text)) fault(pair + " are the same word");
            const std::string& right = (a.right ? a : b).item.text;
            if (lowered(p.words[k + 1]) != lowered(right))
                fault("word " + std::to_string(k + 2) + " must say " + inQuotes(right) + ", the right word of " + pair);
        }
    }

    void typingPage(const PageContent& p, const exercises::TypingPage& row) const {
        const std::vector<TypingField> fields = typingFields(p);
        // Field n is filled with answers[n] further down, so the counts must agree before the
        // loop.
        if (fields.size() != row.answers.size())
            fault("has " + std::to_string(fields.size()) + " fields, the page has " +
                  std::to_string(row.answers.size()));
        // Kept apart from the number of sounds because a page without word sounds skips the
        // instruction and reading checks altogether, while its word list must still be empty.
        const bool speaks = row.wordSounds.has_value();
        const std::size_t sounds = speaks ? static_cast<std::size_t>(row.wordSounds->count) : 0;
        if (p.words.size() != sounds)
            fault("has " + std::to_string(p.words.size()) + " words for its sound buttons, the page has " +
                  std::to_string(sounds));
        // Button 0 says the instruction, button n + 1 the word of field n.
        if (speaks && fields.size() + 1 != sounds)
            fault("the page's " + std::to_string(sounds) + " word-sound buttons need " + std::to_string(sounds - 1) +
                  " fields");
        // By now the number of words equals the number of fields plus one, so words[0] and, in the
        // loop, words[n + 1] exist.
        if (speaks && p.words[0] != p.instruction) fault("the first word-sound button must say the instruction");
        for (std::size_t n = 0; n < fields.size(); ++n) {
            const TypingField& f = fields[n];
            const std::string what = "field inPut" + std::to_string(n) + " " + inQuotes(f.text);
            knownPicture(what, f.picture);
            // Looks for the first underscore and then for another after it; none or a second one
            // is refused, as the answer can fill only one place.
            const std::size_t gap = f.text.find('_');
            if (gap == std::string::npos || f.text.find('_', gap + 1) != std::string::npos)
                fault(what + " needs exactly one _ where the field stands");
            // The underscore and the picture are checked on silent pages as well; only the
            // comparison with a spoken word needs a button.
            if (!speaks) continue;
            // Puts the answer in the gap and compares the result with the button's word: "c_t"
            // with the answer "a" reads "cat" and needs a button that says "cat", in capitals or
            // not.
            std::string filled = f.text;
            filled.replace(gap, 1, row.answers[n]);
            if (lowered(filled) != lowered(p.words[n + 1]))
                fault(what + " with its answer " + inQuotes(row.answers[n]) + " reads " + inQuotes(filled) +
                      ", but its word-sound button says " + inQuotes(p.words[n + 1]));
        }
    }

    void wordSearchPage(const PageContent& p, const exercises::WordSearchPage& row) const {
        const std::vector<Item> clues = wordSearchClues(p);
        // Clue n is held against solution n, so the clues must stand in the order of the row's
        // solutions as well as match them in number.
        if (clues.size() != row.solutions.size())
            fault("has " + std::to_string(clues.size()) + " clues, the grid hides " +
                  std::to_string(row.solutions.size()) + " words");
        if (!p.words.empty()) fault("the word-search page has no word-sound buttons");
        for (std::size_t n = 0; n < clues.size(); ++n) {
            const std::string what = "clue " + std::to_string(n + 1) + " " + inQuotes(clues[n].text);
            knownPicture(what, clues[n].picture);
            std::string letters;
            // Only spaces are dropped, so "ice cream" is looked for as "icecream", while a hyphen
            // stays and has to stand in the grid too.
            for (const char c : lowered(clues[n].text))
                if (c != ' ') letters += c;
            const exercises::HiddenWord& w = row.solutions[n];
            // The letters are read between the solution's two ends, and a word may run either way:
            // "cat" fits a grid that gives "cat" or "tac". The grid's letters are compared as they
            // come, against a clue already in lower case.
            const std::string inGrid = exercises::lettersBetween(row, w.first, w.second);
            if (letters != inGrid && letters != std::string(inGrid.rbegin(), inGrid.rend()))
                fault(what + " is not the word the grid hides there, " + inQuotes(inGrid));
        }
    }

    // --- pictures ---

    void picture(const std::string& where, std::string_view name) {
        // Adds a line and goes on, so a check can report several unknown pictures. An empty name
        // means the item has no picture.
        if (!name.empty() && !source_.findPicture(name))
            problems_.add(where, "unknown picture " + inQuotes(name) + " (not in pictures.json)");
    }
    void item(const std::string& where, const Item& i) { picture(where, i.picture); }
    void question(const std::string& where, const Question& q) {
        // The answer is not looked up on its own, because it has to equal one of the choices,
        // whose pictures are looked up here.
        item(where + " prompt", q.prompt);
        for (const Item& c : q.choices) item(where, c);
    }

private:
    // Both are references, so the source and the problem list must outlive the checker.
    const CourseSource& source_;
    Problems& problems_;
    // Filled as pages are checked, so the page met first is the one a later clash is measured
    // against.
    std::map<std::string, std::pair<std::string, std::string>> recordings_;  // file -> (words, page)
};

}  // namespace

void checkExercisePages(const CourseSource& source, const UnitContent& unit, Problems& problems) {
    // Made once, outside the loop over the kinds: a checker for each kind would forget the
    // recordings of the kind before and miss a clash between them.
    Checker check(source, problems);
    exercises::forEachKind([&](const auto& kind) {
        using Row = RowOf<decltype(kind)>;
        // Goes over the pages as the unit holds them, before rows come into it, so a page without
        // a row has its pictures looked at too. A kind with no pages in this unit is passed over
        // here but still goes to checkKindPages.
        if (const auto pages = unit.pages.find(kind.name); pages != unit.pages.end())
            for (const PageContent& p : pages->second) check.anyPage(p, std::type_identity<Row>{});
        // Row differs with each kind, so the call in the lambda is resolved at compile time; a new
        // kind of row needs its own page overload in Checker, or this does not compile.
        checkKindPages(unit, std::string(kind.name), std::string(sourceOf(std::type_identity<Row>{}).title),
                       kind.rowsOf(unit.unit), problems,
                       [&](const PageContent& p, const Row& row) { check.page(p, row); });
    });
}

}  // namespace content
