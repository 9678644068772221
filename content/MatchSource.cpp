/*
 * Reads what a line-matching page shows from its unit's match.json and holds it against the page's
 * catalogue row. pageContent finds the page by section and class name, then reads the instruction,
 * words and pairs, throwing on a count that differs from the row's. item checks picture names
 * against pictures.json, the table emoji also looks in. Both files stay in function statics once
 * read, so later changes on disk are not seen by a running program.
 */
#include "MatchSource.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "DragSource.h"

namespace content::match {

namespace {

using Json = nlohmann::json;

Json readJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error(file.string() + ": cannot be read");
    // With exceptions switched off, parse returns a discarded value for bad JSON, so the error
    // thrown below can name the file.
    Json j = Json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) throw std::runtime_error(file.string() + ": not a JSON object");
    return j;
}

const Json& pictures() {
    static const Json all = readJson(courseSourceDir() / "pictures.json");
    return all;
}

std::filesystem::path matchFile(int unit) {
    // Units below 10 get a leading zero: 7 gives unit07, 12 gives unit12.
    return courseSourceDir() / ((unit < 10 ? "unit0" : "unit") + std::to_string(unit)) / "match.json";
}

std::string nonEmpty(const Json& v, const std::string& where) {
    if (!v.is_string() || v.get<std::string>().empty()) throw std::runtime_error(where + " must be a non-empty string");
    return v.get<std::string>();
}

// A string is a word or sentence; an object has "text", "picture" or both.
Item item(const Json& v, const std::string& where) {
    if (v.is_string()) return {nonEmpty(v, where), {}};
    if (!v.is_object()) throw std::runtime_error(where + " must be a string or an object");
    Item out;
    if (v.contains("text")) out.text = nonEmpty(v["text"], where + " text");
    if (v.contains("picture")) out.picture = nonEmpty(v["picture"], where + " picture");
    // An object with neither key passes the tests above and is stopped here.
    if (out.text.empty() && out.picture.empty()) throw std::runtime_error(where + " has neither text nor picture");
    if (!out.picture.empty() && !pictures().contains(out.picture))
        throw std::runtime_error(where + ": no picture \"" + out.picture + "\" in pictures.json");
    return out;
}

}  // namespace

std::string emoji(const std::string& picture) {
    const Json& all = pictures();
    const auto it = all.find(picture);
    // Unlike item, this does not throw for an unknown name but returns an empty string.
    return it != all.end() && it->is_string() ? it->get<std::string>() : std::string();
}

PageContent pageContent(const exercises::LinePage& row) {
    static std::map<int, Json> files;
    auto file = files.find(row.unit);
    // The entry is made only after readJson has succeeded, so a failed read leaves nothing behind
    // and the next call tries again.
    if (file == files.end()) file = files.emplace(row.unit, readJson(matchFile(row.unit))).first;
    const std::string where =
        matchFile(row.unit).string() + ", page " + std::string(row.section) + "/" + std::string(row.className);
    const Json& doc = file->second;
    const std::string section(row.section), cls(row.className);
    // Tested from the outside in: contains is false on anything but an object, and operator[] on a
    // const Json needs the key to exist.
    if (!doc.contains(section) || !doc[section].contains(cls) || !doc[section][cls].is_object())
        throw std::runtime_error(where + ": no such page");
    const Json& page = doc[section][cls];

    PageContent out;
    // A missing instruction becomes a null value, which nonEmpty refuses.
    out.instruction = nonEmpty(page.value("instruction", Json()), where + ": \"instruction\"");
    for (const Json& w : page.value("words", Json::array())) out.words.push_back(nonEmpty(w, where + ": a word"));
    const std::size_t buttons = row.wordSounds ? static_cast<std::size_t>(row.wordSounds->count) : 0;
    if (out.words.size() != buttons)
        throw std::runtime_error(where + ": needs " + std::to_string(buttons) + " words, one per word-sound button");
    const Json pairs = page.value("pairs", Json::array());
    // A missing "pairs" counts as an empty list, which passes only for a row with no items.
    if (!pairs.is_array() || pairs.size() != static_cast<std::size_t>(row.items))
        throw std::runtime_error(where + ": needs " + std::to_string(row.items) + " pairs, one per item");
    for (std::size_t n = 0; n < pairs.size(); ++n) {
        const std::string at = where + ", pair " + std::to_string(n + 1);
        if (!pairs[n].is_object() || !pairs[n].contains("item") || !pairs[n].contains("target"))
            throw std::runtime_error(at + " needs an item and a target");
        out.pairs.push_back({item(pairs[n]["item"], at + " item"), item(pairs[n]["target"], at + " target")});
    }
    return out;
}

}  // namespace content::match
