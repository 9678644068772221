// What the drag-and-drop pages show, read from the course content source
// (content/course/unitNN/drag.json) and checked against the pages' rows: item n's words and the
// picture or sentence ending of target n, or the two named groups of the category-sort page.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "exercises/drag/DragCatalogue.h"

namespace content {

struct DragPair {
    std::string item;     // the words on drag item n
    std::string picture;  // target n shows this picture (an emoji) ...
    std::string ending;   // ... or this end of the item's sentence
};

struct DragCategory {
    std::string name;
    std::vector<std::string> words;  // in the order the category's items stand among the items
};

struct DragPageContent {
    std::string task;
    std::vector<DragPair> pairs;           // placement pages: one per item, in item order
    std::vector<DragCategory> categories;  // the category-sort page
};

// The folder of the course content source.
std::filesystem::path courseSourceDir();

// The page's content; throws std::runtime_error naming the file and the page when it is missing or
// does not fit the row (a pair per item, a picture or an ending each, every category's count).
DragPageContent dragContent(const exercises::DragPage& row);

}  // namespace content
