// The keys of their own that multi-select, typing and word-search pages carry in the course
// content source (select.json "layout" and "chips", typing.json "fields", wordsearch.json
// "clues"), read from a page's content.
#pragma once

#include <string>
#include <vector>

#include "CourseSource.h"
#include "SourceFields.h"

namespace content {

// A chip of a multi-select page: what it shows, and whether it is a right pick.
struct Chip {
    Item item;
    bool right = false;  // on a chip the page never wires: the answer its worked example shows
};

struct SelectFields {
    // "grid": chips in rows below the word-sound buttons. "pairs": two chips a question, each
    // question after the button that says its word; the first button says the instruction, and
    // chips beyond those the page wires are worked examples.
    bool pairs = false;
    std::vector<Chip> chips;  // chip n is "ch" + n
};

// A typing page's field: the words around it, "_" where the field stands ("m_p"), and a picture.
struct TypingField {
    std::string text;
    std::string picture;
};

// Each throws Refused, naming the entry, where the keys are malformed.
SelectFields selectFields(const PageContent& page);
std::vector<TypingField> typingFields(const PageContent& page);
// The word-search page's picture clues, one a hidden word, in the order of its solutions.
std::vector<Item> wordSearchClues(const PageContent& page);

}  // namespace content
