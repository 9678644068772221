/*
 * Turns the JSON keys that belong to one kind of page into plain structs, and throws FieldsRefused
 * where their form is wrong. The three readers share one path: listOf finds the list, onlyKeys
 * checks the shape of each entry, and textOf takes out its texts. Whether the entries suit a
 * catalogue row is left to the caller.
 */
#include "KindFields.h"

namespace content {

namespace {

using Json = nlohmann::json;

[[noreturn]] void refuse(const std::string& what) { throw FieldsRefused(what); }

const Json& listOf(const PageContent& page, const char* key) {
    // Static because a reference to it is returned: a missing key gives a lasting empty list, and
    // the callers' loops do nothing.
    static const Json kNone = Json::array();
    const auto it = page.fields.find(key);
    if (it == page.fields.end()) return kNone;
    if (!it->is_array()) refuse(std::string("\"") + key + "\" is not a list");
    return *it;
}

std::string textOf(const Json& object, const char* key, const std::string& where, bool required) {
    const auto it = object.find(key);
    if (it == object.end()) {
        if (required) refuse(where + " has no \"" + key + "\"");
        return {};
    }
    // Blank text is refused even for an optional key: "picture": "" is an error, while leaving the
    // key out gives an empty string.
    if (!it->is_string() || it->get_ref<const std::string&>().find_first_not_of(" \t\n") == std::string::npos)
        refuse(where + " " + key + " is not a text");
    return it->get<std::string>();
}

void onlyKeys(const Json& object, std::initializer_list<const char*> keys, const std::string& where) {
    // Runs before the texts are read. Refusing unknown keys catches a misspelt "pictrue", which
    // would otherwise pass as an entry without a picture.
    if (!object.is_object()) refuse(where + " is not an object");
    for (const auto& [key, value] : object.items()) {
        bool known = false;
        for (const char* k : keys) known = known || key == k;
        if (!known) refuse(where + " has an unknown key \"" + key + "\"");
    }
}

}  // namespace

SelectFields selectFields(const PageContent& page) {
    SelectFields out;
    // Without "layout" the page counts as "grid".
    if (const auto it = page.fields.find("layout"); it != page.fields.end()) {
        if (*it == "pairs")
            out.pairs = true;
        else if (*it != "grid")
            refuse("\"layout\" is neither \"grid\" nor \"pairs\"");
    }
    for (const Json& c : listOf(page, "chips")) {
        const std::string where = "chip ch" + std::to_string(out.chips.size());
        onlyKeys(c, {"text", "picture", "right"}, where);
        Chip chip{{textOf(c, "text", where, true), textOf(c, "picture", where, false)}, false};
        // contains comes first because operator[] on a const Json needs the key to exist.
        if (!c.contains("right") || !c["right"].is_boolean()) refuse(where + " needs \"right\": true or false");
        chip.right = c["right"].get<bool>();
        out.chips.push_back(std::move(chip));
    }
    return out;
}

std::vector<TypingField> typingFields(const PageContent& page) {
    std::vector<TypingField> out;
    for (const Json& f : listOf(page, "fields")) {
        const std::string where = "field inPut" + std::to_string(out.size());
        onlyKeys(f, {"text", "picture"}, where);
        out.push_back({textOf(f, "text", where, true), textOf(f, "picture", where, false)});
    }
    return out;
}

std::vector<Item> wordSearchClues(const PageContent& page) {
    std::vector<Item> out;
    for (const Json& c : listOf(page, "clues")) {
        const std::string where = "clue " + std::to_string(out.size() + 1);
        onlyKeys(c, {"text", "picture"}, where);
        out.push_back({textOf(c, "text", where, true), textOf(c, "picture", where, false)});
    }
    return out;
}

}  // namespace content
