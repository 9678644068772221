/*
 * Builds the clues of a word-search page from wordsearch.json, pairing clue n with hidden word n
 * of the catalogue row, so reordering either list alone makes the check fail.
 */
#include "WordSearchSource.h"

namespace content {

using namespace source;

WordSearchContent wordSearchContentOf(const exercises::WordSearchPage& row, const std::filesystem::path& source) {
    const SourceFile file(source, row.unit, "wordsearch.json");
    const Entry e = file.page(row.section, row.className);
    const Json& j = *e.json;
    onlyKeys(e, j, {"instruction", "words"}, "the page");
    WordSearchContent c;
    c.instruction = text(e, j, "instruction", "the page", true);
    const Json& words = list(e, j, "words");
    // Equal sizes keep row.solutions[n] in range below.
    if (words.size() != row.solutions.size())
        e.refuse("has " + std::to_string(words.size()) + " words where the grid hides " +
                 std::to_string(row.solutions.size()));
    for (std::size_t n = 0; n < words.size(); ++n) {
        const std::string what = "word " + std::to_string(n + 1);
        const Json& w = words[n];
        if (!w.is_object()) e.refuse(what + " must be an object");
        onlyKeys(e, w, {"word", "picture"}, what);
        WordClue out{text(e, w, "word", what, true), text(e, w, "picture", what, false)};
        // Spaces are dropped and letters lowered for the comparison only; the clue keeps its own
        // spelling. "Ice cream" is compared as "icecream", so the grid's letters must be
        // lower-case to match.
        std::string letters;
        for (const char ch : lowered(out.word))
            if (ch != ' ') letters += ch;
        const exercises::HiddenWord& hidden = row.solutions[n];
        const std::string inGrid = exercises::lettersBetween(row, hidden.first, hidden.second);
        // The end cells may be listed in either order: "tac" read from the grid still matches the
        // clue "cat".
        const std::string backwards(inGrid.rbegin(), inGrid.rend());
        if (letters != inGrid && letters != backwards)
            e.refuse(what + " \"" + out.word + "\" is not the word the grid hides there (\"" + inGrid + "\")");
        c.words.push_back(std::move(out));
    }
    return c;
}

}  // namespace content
