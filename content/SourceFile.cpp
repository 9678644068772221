/*
 * Parses a unit's JSON file once, then hands out page entries that carry their own location text,
 * so the free helpers can report a problem from the entry alone. An Entry points into the parsed
 * tree, so its SourceFile must outlive it. Every check throws ContentError at the first mismatch.
 */
#include "SourceFile.h"

#include <algorithm>
#include <cctype>
#include <fstream>

namespace content {

std::filesystem::path courseSourceDir() { return COURSE_SOURCE_DIR; }

namespace source {

namespace {

// Pads to two digits: 2 gives "unit02", 12 gives "unit12".
std::string unitFolder(int unit) { return (unit < 10 ? "unit0" : "unit") + std::to_string(unit); }

}  // namespace

SourceFile::SourceFile(const std::filesystem::path& source, int unit, const std::string& file)
    : name_("content/course/" + unitFolder(unit) + "/" + file) {
    std::ifstream in(source / unitFolder(unit) / file, std::ios::binary);
    if (!in) throw ContentError(name_ + ": cannot be read");
    try {
        json_ = Json::parse(in);
    } catch (const Json::parse_error& e) {
        throw ContentError(name_ + ": not valid JSON: " + e.what());
    }
    // The order matters: contains() runs before json_["pages"], which on a non-const object would
    // insert a missing key. page() relies on this check, as its const lookup needs the key to
    // exist.
    if (!json_.is_object() || !json_.contains("pages") || !json_["pages"].is_object() || json_.size() != 1)
        throw ContentError(name_ + ": must be an object holding only \"pages\"");
}

Entry SourceFile::page(std::string_view section, std::string_view className) const {
    const std::string key = std::string(section) + "/" + std::string(className);
    Entry e{name_ + ", page " + key, nullptr};
    const Json& pages = json_["pages"];
    const auto it = pages.find(key);
    if (it == pages.end()) e.refuse("missing");
    if (!it->is_object()) e.refuse("must be an object");
    e.json = &*it;
    return e;
}

void onlyKeys(const Entry& e, const Json& object, std::initializer_list<const char*> keys, const std::string& what) {
    for (const auto& [key, value] : object.items())
        if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; }))
            e.refuse(what + " has an unknown key \"" + key + "\"");
}

// A key that is present but holds "" is refused even when optional, so an empty result can only
// mean that the key was absent.
std::string text(const Entry& e, const Json& object, const char* key, const std::string& what, bool required) {
    const auto it = object.find(key);
    if (it == object.end()) {
        if (required) e.refuse(what + " needs \"" + key + "\"");
        return {};
    }
    if (!it->is_string() || it->get_ref<const std::string&>().empty())
        e.refuse(what + ": \"" + key + "\" must be a text that is not empty");
    return it->get<std::string>();
}

const Json& list(const Entry& e, const Json& object, const char* key) {
    // Static, because the function returns a reference that must stay valid after the call.
    static const Json kEmpty = Json::array();
    const auto it = object.find(key);
    if (it == object.end()) return kEmpty;
    if (!it->is_array()) e.refuse("\"" + std::string(key) + "\" must be a list");
    return *it;
}

std::string lowered(std::string s) {
    // tolower is undefined for negative char values, hence the cast to unsigned char. It works
    // byte by byte, so it suits ASCII letters and not multi-byte ones.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::vector<std::string> texts(const Entry& e, const Json& values, const std::string& what) {
    std::vector<std::string> out;
    for (const Json& s : values) {
        if (!s.is_string() || s.get_ref<const std::string&>().empty())
            e.refuse(what + " must be texts that are not empty");
        out.push_back(s.get<std::string>());
    }
    return out;
}

}  // namespace source
}  // namespace content
