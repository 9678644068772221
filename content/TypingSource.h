// What a typing page shows, from its unit's typing.json in the course content source, checked
// against the page's catalogue row.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "SourceFile.h"
#include "exercises/other/TypingCatalogue.h"

namespace content {

struct TypingField {
    std::string text;     // the words around the field, "_" where the field stands: "m_p"
    std::string says;     // what its word-sound button says, on pages that have them
    std::string picture;  // an emoji, or empty
};

struct TypingContent {
    std::string instruction;
    std::vector<TypingField> fields;  // field n is "inPut" + n
    // What word-sound button n says: the instruction first, then each field's word.
    std::vector<std::string> sounds;
};

// The page's entry, checked against the row: one field a right answer, each with one gap, and on
// pages with word-sound buttons what each field's button says against its word filled with the
// answer. Throws ContentError naming the file and the page.
TypingContent typingContentOf(const exercises::TypingPage& row, const std::filesystem::path& source);

}  // namespace content
