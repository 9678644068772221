// What the line-matching pages show, read from the course content source
// (content/course/unitNN/match.json, pictures by name from pictures.json) and checked against the
// pages' rows: item n and its partner, target n, as a word or sentence, a picture or both, and
// the words of the word-sound buttons in button order.
#pragma once

#include <string>
#include <vector>

#include "exercises/drag/LineCatalogue.h"

namespace content::match {

struct Item {
    std::string text;
    std::string picture;  // a name of pictures.json; empty: none
};

struct Pair {
    Item item;
    Item target;
};

struct PageContent {
    std::string instruction;
    std::vector<std::string> words;  // what word-sound button n shows and its recording says
    std::vector<Pair> pairs;         // one per item, in item order
};

// The page's content; throws std::runtime_error naming the file and the page when it is missing
// or does not fit the row (a pair per item, a word per word-sound button, known pictures).
PageContent pageContent(const exercises::LinePage& row);

// The colour emoji a picture name stands for.
std::string emoji(const std::string& picture);

}  // namespace content::match
