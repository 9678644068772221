// What the word-search page shows beside its grid, from its unit's wordsearch.json in the course
// content source, checked against the words the grid hides.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "SourceFile.h"
#include "exercises/other/WordSearchCatalogue.h"

namespace content {

struct WordClue {
    std::string word;
    std::string picture;
};

struct WordSearchContent {
    std::string instruction;
    std::vector<WordClue> words;  // in the order of the page's hidden words
};

// The page's entry, checked against the row: one clue a hidden word, in order, each the word the
// grid spells between its end cells. Throws ContentError naming the file and the page.
WordSearchContent wordSearchContentOf(const exercises::WordSearchPage& row, const std::filesystem::path& source);

}  // namespace content
