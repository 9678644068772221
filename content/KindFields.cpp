/*
 * Turns the page's own JSON keys into typed chips, fields and clues, refusing malformed entries as
 * it goes. The three readers share one path: fetch the list, reject unknown keys in each entry,
 * then read its texts. Entries keep their source order, and the count read so far names the entry
 * in messages.
 */
#include "KindFields.h"

#include "SourceFields.h"
#include "stage/JsonFields.h"

namespace content {

namespace {

using Json = nlohmann::json;
using fields::array, fields::inQuotes, fields::member, fields::onlyKeys, fields::refuse;

// A page without the key gets an empty list, so the callers' loops do not run; it is static
// because a reference to it is returned.
const Json& listOf(const PageContent& page, const char* key) {
    static const Json kNone = Json::array();
    const Json* list = stage::findMember(page.fields, key);
    return list ? array(*list, inQuotes(key)) : kNone;
}

// Unlike the keys every page has, a blank text and one that is no string are one fault here.
std::string textOf(const Json& object, const char* key, const std::string& where, bool required) {
    // Only an absent optional key gives an empty text; a picture present but blank is still
    // refused.
    if (!required && !object.contains(key)) return {};
    const Json& v = member(object, key, where);
    if (!v.is_string() || stage::isBlank(v.get_ref<const std::string&>())) refuse(where + " " + key + " is not a text");
    return v.get<std::string>();
}

}  // namespace

SelectFields selectFields(const PageContent& page) {
    SelectFields out;
    if (const auto it = page.fields.find("layout"); it != page.fields.end()) {
        // A value that is no string equals neither name and is refused too; without the key the
        // layout stays grid.
        if (*it == "pairs")
            out.pairs = true;
        else if (*it != "grid")
            refuse("\"layout\" is neither \"grid\" nor \"pairs\"");
    }
    for (const Json& c : listOf(page, "chips")) {
        const std::string where = "chip ch" + std::to_string(out.chips.size());
        onlyKeys(c, {"text", "picture", "right"}, where);
        Chip chip{{textOf(c, "text", where, true), textOf(c, "picture", where, false)}, false};
        // The presence test must come first: indexing a const object by a missing key is undefined
        // in nlohmann::json.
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
        // Clues count from 1 in messages, while chips and fields count from 0: the first entries
        // are "clue 1", "ch0" and "inPut0".
        const std::string where = "clue " + std::to_string(out.size() + 1);
        onlyKeys(c, {"text", "picture"}, where);
        out.push_back({textOf(c, "text", where, true), textOf(c, "picture", where, false)});
    }
    return out;
}

}  // namespace content
