/*
 * Turns one entry of a unit's select.json into page content, refusing it at the first mismatch
 * with the catalogue row. The layout is read first because it decides which duplicate rule the
 * chip loop applies; the sounds are compared with the chips only once all the chips are in. Pages
 * in pairs then go through checkPairs, and grids that have sounds through checkGridSounds. Later
 * checks index lists whose lengths earlier ones have settled, so the order of the checks matters.
 */
#include "SelectSource.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace content {

using namespace source;

namespace {

// Whether every word of `phrase` ("ice cream") is heard in `sentence`, next to one another.
bool heardIn(const std::string& phrase, const std::string& sentence) {
    // The blanks at both ends make the match cover whole words: "cat" is not heard in "catch".
    const std::string needle = " " + lowered(phrase) + " ";
    // Padded as well, so that the first and last words of the sentence can match.
    std::string hay = " ";
    for (const char c : sentence)
        hay += std::isalpha(static_cast<unsigned char>(c))
                   ? static_cast<char>(std::tolower(static_cast<unsigned char>(c)))
                   : ' ';
    hay += " ";
    // Runs of blanks shrink to one: "Red, blue!" becomes " red blue ", and the phrase "red blue"
    // is found across the comma.
    std::string squeezed;
    for (const char c : hay)
        if (c != ' ' || squeezed.empty() || squeezed.back() != ' ') squeezed += c;
    return squeezed.find(needle) != std::string::npos;
}

// Works both ways: a right chip must be heard in at least one sentence and a wrong one in none.
// Unwired chips are not compared.
void checkGridSounds(const Entry& e, const exercises::MultiSelectPage& row, const SelectContent& c) {
    for (int n = 0; n < row.wired; ++n) {
        const Chip& chip = c.chips[static_cast<std::size_t>(n)];
        const bool heard =
            std::any_of(c.sounds.begin(), c.sounds.end(), [&](const std::string& s) { return heardIn(chip.word, s); });
        if (heard != chip.right)
            e.refuse("chip ch" + std::to_string(n) + " \"" + chip.word + "\" is " + (chip.right ? "" : "not ") +
                     "right but " + (heard ? "is" : "is not") + " heard in a sentence");
    }
}

// Sound 0 is the instruction, so the pair of chips 2k and 2k + 1 belongs to sound k + 1: chips 2
// and 3 go with sound 2.
void checkPairs(const Entry& e, const exercises::MultiSelectPage& row, const SelectContent& c) {
    if (row.placed % 2 != 0 || row.wired % 2 != 0) e.refuse("\"pairs\" needs chips two by two");
    const std::size_t pairs = c.chips.size() / 2;
    // Eight chips make four pairs and need five sounds. This also keeps sounds[0] and sounds[k +
    // 1] below in range.
    if (c.sounds.size() != pairs + 1)
        e.refuse("\"pairs\" needs " + std::to_string(pairs + 1) + " sounds: the instruction, then one a pair");
    // Compared letter for letter, whereas the pairs' words below are compared in lower case.
    if (c.sounds[0] != c.instruction) e.refuse("the first sound must say the instruction");
    for (std::size_t k = 0; k < pairs; ++k) {
        const Chip& a = c.chips[2 * k];
        const Chip& b = c.chips[2 * k + 1];
        const std::string pair = "chips ch" + std::to_string(2 * k) + " and ch" + std::to_string(2 * k + 1);
        // Equal flags mean that both words are right or that neither is.
        if (a.right == b.right) e.refuse(pair + " need exactly one right word");
        const Chip& right = a.right ? a : b;
        if (lowered(c.sounds[k + 1]) != lowered(right.word))
            e.refuse("sound " + std::to_string(k + 1) + " must say \"" + right.word + "\", the right word of " + pair);
    }
}

}  // namespace

SelectContent selectContentOf(const exercises::MultiSelectPage& row, const std::filesystem::path& source) {
    const SourceFile file(source, row.unit, "select.json");
    const Entry e = file.page(row.section, row.className);
    const Json& j = *e.json;
    onlyKeys(e, j, {"layout", "instruction", "sounds", "chips"}, "the page");
    SelectContent c;
    const std::string layout = j.contains("layout") ? text(e, j, "layout", "the page", true) : "grid";
    if (layout == "pairs")
        c.layout = SelectContent::Layout::Pairs;
    else if (layout != "grid")
        e.refuse("\"layout\" must be \"grid\" or \"pairs\"");
    c.instruction = text(e, j, "instruction", "the page", true);
    c.sounds = texts(e, list(e, j, "sounds"), "\"sounds\"");
    // A row without word sounds counts as 0, so its entry must have an empty list and cannot use
    // pairs, which need at least the instruction.
    const int sounds = row.wordSounds ? row.wordSounds->count : 0;
    if (static_cast<int>(c.sounds.size()) != sounds)
        e.refuse("has " + std::to_string(c.sounds.size()) + " sounds where the page has " + std::to_string(sounds) +
                 " word-sound buttons");
    const Json& chips = list(e, j, "chips");
    if (static_cast<int>(chips.size()) != row.placed)
        e.refuse("has " + std::to_string(chips.size()) + " chips where the page places " + std::to_string(row.placed));
    std::set<std::string> words;
    for (std::size_t n = 0; n < chips.size(); ++n) {
        const std::string what = "chip ch" + std::to_string(n);
        const Json& chip = chips[n];
        if (!chip.is_object()) e.refuse(what + " must be an object");
        onlyKeys(e, chip, {"word", "picture", "right"}, what);
        Chip out{text(e, chip, "word", what, true), text(e, chip, "picture", what, false), false};
        if (!chip.contains("right") || !chip["right"].is_boolean()) e.refuse(what + " needs \"right\": true or false");
        out.right = chip["right"].get<bool>();
        // The key speaks for wired chips alone, the first row.wired of them; a later chip keeps
        // whatever flag the source gives it.
        const bool key = static_cast<int>(n) < row.wired && exercises::holds(row.rightAns, static_cast<int>(n));
        if (static_cast<int>(n) < row.wired && out.right != key)
            e.refuse(what + " \"" + out.word + "\" is marked " + (out.right ? "right" : "wrong") +
                     " but the page's key says " + (key ? "right" : "wrong"));
        // The layout is tested first, so words are collected for grids only. In pairs a word may
        // return in another question, just not within its own pair.
        if (c.layout == SelectContent::Layout::Grid && !words.insert(lowered(out.word)).second)
            e.refuse(what + ": \"" + out.word + "\" is on the page twice");
        c.chips.push_back(std::move(out));
    }
    if (c.layout == SelectContent::Layout::Pairs) {
        // Run before the loop below because it refuses an odd number of chips.
        checkPairs(e, row, c);
        for (std::size_t k = 0; k + 1 < c.chips.size(); k += 2)
            if (lowered(c.chips[k].word) == lowered(c.chips[k + 1].word))
                e.refuse("chips ch" + std::to_string(k) + " and ch" + std::to_string(k + 1) + " are the same word");
    } else if (!c.sounds.empty()) {
        // A grid without sounds skips this, since each right wired chip would otherwise be refused
        // as unheard.
        checkGridSounds(e, row, c);
    }
    return c;
}

}  // namespace content
