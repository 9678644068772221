// What a multi-select page shows, from its unit's select.json in the course content source,
// checked against the page's catalogue row.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "SourceFile.h"
#include "exercises/other/MultiSelectCatalogue.h"

namespace content {

struct Chip {
    std::string word;
    std::string picture;  // an emoji, or empty for a word alone
    bool right = false;   // unwired chips: the answer an example shows
};

struct SelectContent {
    // "grid": chips in rows, word-sound buttons each beside the sentence it says. "pairs": two
    // chips a question, the question's word-sound button before them; the first button says the
    // instruction, and chips beyond the wired ones are worked examples.
    enum class Layout { Grid, Pairs };
    Layout layout = Layout::Grid;
    std::string instruction;
    std::vector<std::string> sounds;  // what word-sound button n says, drawn beside it
    std::vector<Chip> chips;          // chip n is "ch" + n
};

// The page's entry, checked against the row: the chips, their right flags against the key, the
// sounds against the page's word-sound buttons and what they say against the right chips. Throws
// ContentError naming the file and the page.
SelectContent selectContentOf(const exercises::MultiSelectPage& row, const std::filesystem::path& source);

}  // namespace content
