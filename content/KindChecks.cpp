#include "KindChecks.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "KindFields.h"
#include "KindPages.h"
#include "Phrases.h"
#include "exercises/other/MultiSelectCatalogue.h"
#include "exercises/other/TypingCatalogue.h"
#include "exercises/other/WordSearchCatalogue.h"

namespace content {

namespace {

// A fault of the page being checked; the first one ends its check.
struct Fault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fault(const std::string& what) { throw Fault(what); }

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::string lowered(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

class Checker {
public:
    Checker(const CourseSource& source, const UnitContent& unit, Problems& problems)
        : source_(source), unit_(unit), problems_(problems) {}

    // Runs a page's check, naming its faults at the page.
    template <class Row, class Check>
    void fits(const PageContent& page, const Row& row, Check check) {
        try {
            check(page, row);
        } catch (const Fault& e) {
            problems_.add(page.where(), e.what());
        } catch (const FieldsRefused& e) {
            problems_.add(page.where(), e.what());
        }
    }

    void picture(const std::string& what, const std::string& name) const {
        if (!name.empty() && !source_.findPicture(name))
            fault(what + ": unknown picture " + inQuotes(name) + " (not in pictures.json)");
    }

    void selectPage(const PageContent& p, const exercises::MultiSelectPage& row) const {
        const SelectFields f = selectFields(p);
        const std::size_t sounds = row.wordSounds ? static_cast<std::size_t>(row.wordSounds->count) : 0;
        if (p.words.size() != sounds)
            fault("has " + std::to_string(p.words.size()) + " words for its sound buttons, the page has " +
                  std::to_string(sounds));
        if (f.chips.size() != static_cast<std::size_t>(row.placed))
            fault("has " + std::to_string(f.chips.size()) + " chips, the page places " + std::to_string(row.placed));
        std::set<std::string> shown;
        for (std::size_t n = 0; n < f.chips.size(); ++n) {
            const Chip& chip = f.chips[n];
            const std::string what = "chip ch" + std::to_string(n) + " " + inQuotes(chip.item.text);
            picture(what, chip.item.picture);
            const int k = static_cast<int>(n);
            const bool key = k < row.wired && exercises::holds(row.rightAns, k);
            if (k < row.wired && chip.right != key)
                fault(what + " is marked " + (chip.right ? "right" : "wrong") + ", the page's key says " +
                      (key ? "right" : "wrong"));
            if (!f.pairs && !shown.insert(lowered(chip.item.text)).second) fault(what + " is on the page twice");
        }
        if (f.pairs)
            pairs(p, row, f);
        else if (!p.words.empty())
            heard(p, row, f);
    }

    // On a page whose buttons say sentences, a wired chip is right exactly when a sentence says it.
    static void heard(const PageContent& p, const exercises::MultiSelectPage& row, const SelectFields& f) {
        for (int n = 0; n < row.wired; ++n) {
            const Chip& chip = f.chips[static_cast<std::size_t>(n)];
            const bool said = std::any_of(p.words.begin(), p.words.end(),
                                          [&](const std::string& s) { return heardIn(chip.item.text, s); });
            if (said != chip.right)
                fault("chip ch" + std::to_string(n) + " " + inQuotes(chip.item.text) + " is " +
                      (chip.right ? "right" : "wrong") + " but " + (said ? "is" : "is not") +
                      " said by a word-sound button");
        }
    }

    static void pairs(const PageContent& p, const exercises::MultiSelectPage& row, const SelectFields& f) {
        if (row.placed % 2 != 0 || row.wired % 2 != 0) fault("\"pairs\" needs the chips two by two");
        const std::size_t count = f.chips.size() / 2;
        if (p.words.size() != count + 1)
            fault("\"pairs\" needs " + std::to_string(count + 1) + " words: the instruction, then one a pair");
        if (p.words[0] != p.instruction) fault("the first word-sound button must say the instruction");
        for (std::size_t k = 0; k < count; ++k) {
            const Chip& a = f.chips[2 * k];
            const Chip& b = f.chips[2 * k + 1];
            const std::string pair = "chips ch" + std::to_string(2 * k) + " and ch" + std::to_string(2 * k + 1);
            if (a.right == b.right) fault(pair + " need exactly one right word");
            if (lowered(a.item.text) == lowered(b.item.text)) fault(pair + " are the same word");
            const std::string& right = (a.right ? a : b).item.text;
            if (lowered(p.words[k + 1]) != lowered(right))
                fault("word " + std::to_string(k + 2) + " must say " + inQuotes(right) + ", the right word of " + pair);
        }
    }

    void typingPage(const PageContent& p, const exercises::TypingPage& row) const {
        const std::vector<TypingField> fields = typingFields(p);
        if (fields.size() != row.answers.size())
            fault("has " + std::to_string(fields.size()) + " fields, the page has " +
                  std::to_string(row.answers.size()));
        const bool speaks = row.wordSounds.has_value();
        const std::size_t sounds = speaks ? static_cast<std::size_t>(row.wordSounds->count) : 0;
        if (p.words.size() != sounds)
            fault("has " + std::to_string(p.words.size()) + " words for its sound buttons, the page has " +
                  std::to_string(sounds));
        // Button 0 says the instruction, button n + 1 the word of field n.
        if (speaks && fields.size() + 1 != sounds)
            fault("the page's " + std::to_string(sounds) + " word-sound buttons need " + std::to_string(sounds - 1) +
                  " fields");
        if (speaks && p.words[0] != p.instruction) fault("the first word-sound button must say the instruction");
        for (std::size_t n = 0; n < fields.size(); ++n) {
            const TypingField& f = fields[n];
            const std::string what = "field inPut" + std::to_string(n) + " " + inQuotes(f.text);
            picture(what, f.picture);
            const std::size_t gap = f.text.find('_');
            if (gap == std::string::npos || f.text.find('_', gap + 1) != std::string::npos)
                fault(what + " needs exactly one _ where the field stands");
            if (!speaks) continue;
            std::string filled = f.text;
            filled.replace(gap, 1, row.answers[n]);
            if (lowered(filled) != lowered(p.words[n + 1]))
                fault(what + " with its answer " + inQuotes(row.answers[n]) + " reads " + inQuotes(filled) +
                      ", but its word-sound button says " + inQuotes(p.words[n + 1]));
        }
    }

    void wordSearchPage(const PageContent& p, const exercises::WordSearchPage& row) const {
        const std::vector<Item> clues = wordSearchClues(p);
        if (clues.size() != row.solutions.size())
            fault("has " + std::to_string(clues.size()) + " clues, the grid hides " +
                  std::to_string(row.solutions.size()) + " words");
        if (!p.words.empty()) fault("the word-search page has no word-sound buttons");
        for (std::size_t n = 0; n < clues.size(); ++n) {
            const std::string what = "clue " + std::to_string(n + 1) + " " + inQuotes(clues[n].text);
            picture(what, clues[n].picture);
            std::string letters;
            for (const char c : lowered(clues[n].text))
                if (c != ' ') letters += c;
            const exercises::HiddenWord& w = row.solutions[n];
            const std::string inGrid = exercises::lettersBetween(row, w.first, w.second);
            if (letters != inGrid && letters != std::string(inGrid.rbegin(), inGrid.rend()))
                fault(what + " is not the word the grid hides there, " + inQuotes(inGrid));
        }
    }

private:
    const CourseSource& source_;
    const UnitContent& unit_;
    Problems& problems_;
};

}  // namespace

void checkSelectTypingAndSearchPages(const CourseSource& source, const UnitContent& unit, Problems& problems) {
    Checker check(source, unit, problems);
    checkKindPages(unit, "select", "multi-select", rowsOf(exercises::multiSelectPages(), unit.unit), problems,
                   [&](const PageContent& p, const exercises::MultiSelectPage& row) {
                       check.fits(p, row, [&](auto& page, auto& r) { check.selectPage(page, r); });
                   });
    checkKindPages(unit, "typing", "typing", rowsOf(exercises::typingPages(), unit.unit), problems,
                   [&](const PageContent& p, const exercises::TypingPage& row) {
                       check.fits(p, row, [&](auto& page, auto& r) { check.typingPage(page, r); });
                   });
    checkKindPages(unit, "wordsearch", "word-search",
                   rowsOf(std::span<const exercises::WordSearchPage>(&exercises::wordSearchPage(), 1), unit.unit),
                   problems, [&](const PageContent& p, const exercises::WordSearchPage& row) {
                       check.fits(p, row, [&](auto& page, auto& r) { check.wordSearchPage(page, r); });
                   });
}

}  // namespace content
