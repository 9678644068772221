/*
 * Turns a page's row into checked content. The row's unit picks a JSON file, its section and class
 * name pick the page inside, and its sort flag decides whether categories or pairs are copied out.
 * A mismatch found on the way throws with the file and page named, so no half-filled result is
 * returned.
 */
#include "DragSource.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "exercises/drag/CategorySort.h"

namespace content {

namespace {

using Json = nlohmann::json;

// Pads to two digits: unit 3 gives unit03, unit 10 gives unit10.
std::filesystem::path dragFile(int unit) {
    const std::string n = (unit < 10 ? "0" : "") + std::to_string(unit);
    return courseSourceDir() / ("unit" + n) / "drag.json";
}

// Parses a unit's file once and keeps it until the program ends. The returned reference stays good
// because a map does not move its entries; a failed read stores nothing, so the next call tries
// again.
const Json& unitFile(int unit) {
    static std::map<int, Json> files;
    auto it = files.find(unit);
    if (it != files.end()) return it->second;
    const std::filesystem::path file = dragFile(unit);
    std::ifstream in(file);
    if (!in) throw std::runtime_error(file.string() + ": cannot be read");
    Json j = Json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) throw std::runtime_error(file.string() + ": not a JSON object");
    return files.emplace(unit, std::move(j)).first->second;
}

std::string text(const Json& j, const char* key, const std::string& where) {
    // The contains test must come first: indexing a const object by a missing key is undefined. It
    // also turns away values that are not objects.
    if (!j.contains(key) || !j[key].is_string() || j[key].get<std::string>().empty())
        throw std::runtime_error(where + ": \"" + key + "\" must be a non-empty string");
    return j[key].get<std::string>();
}

}  // namespace

std::filesystem::path courseSourceDir() { return COURSE_SOURCE_DIR; }

DragPageContent dragContent(const exercises::DragPage& row) {
    const Json& file = unitFile(row.unit);
    const std::string where =
        dragFile(row.unit).string() + ": " + std::string(row.section) + " " + std::string(row.className);
    const std::string section(row.section), cls(row.className);
    if (!file.contains(section) || !file[section].contains(cls) || !file[section][cls].is_object())
        throw std::runtime_error(where + ": no such page");
    const Json& page = file[section][cls];
    DragPageContent out;
    out.task = text(page, "task", where);
    if (row.categorySort) {
        // A missing key becomes an empty array, which the size check then reports.
        const Json& groups = page.value("categories", Json::array());
        if (!groups.is_array() || groups.size() != static_cast<std::size_t>(exercises::kCategories))
            throw std::runtime_error(where + ": needs " + std::to_string(exercises::kCategories) + " categories");
        for (std::size_t c = 0; c < groups.size(); ++c) {
            DragCategory category{text(groups[c], "name", where), {}};
            for (const Json& w : groups[c].value("words", Json::array())) {
                if (!w.is_string()) throw std::runtime_error(where + ": a category's words are strings");
                category.words.push_back(w.get<std::string>());
            }
            // Counts the key's entries for this category: a key of 0, 1, 1 would need one word in
            // group 0 and two in group 1.
            std::size_t expected = 0;
            for (int q : exercises::kDragQuestion) expected += q == static_cast<int>(c) ? 1 : 0;
            if (category.words.size() != expected)
                throw std::runtime_error(where + ": category \"" + category.name + "\" needs " +
                                         std::to_string(expected) + " words, the page's key says so");
            out.categories.push_back(std::move(category));
        }
        return out;
    }
    const Json& pairs = page.value("pairs", Json::array());
    if (!pairs.is_array() || pairs.size() != static_cast<std::size_t>(row.items))
        throw std::runtime_error(where + ": needs " + std::to_string(row.items) + " pairs, one per item");
    for (const Json& p : pairs) {
        DragPair pair{text(p, "item", where), p.value("picture", ""), p.value("ending", "")};
        // Equal means both filled or both empty, so exactly one must be given.
        if (pair.picture.empty() == pair.ending.empty())
            throw std::runtime_error(where + ": item \"" + pair.item + "\" needs a picture or an ending");
        out.pairs.push_back(std::move(pair));
    }
    return out;
}

}  // namespace content
