/*
 * Each reader checks the type of one JSON value and returns it, or throws Refused with a message
 * that opens with the caller's `where`. Nested reads lengthen `where` by a key or an entry number,
 * so the message leads to the faulty value.
 */
#include "SourceFields.h"

#include "stage/JsonFields.h"

namespace content::fields {

void refuse(const std::string& what) { throw Refused(what); }

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Zero takes the plural too: "0 chips". Only an "s" is added, so `thing` must form its plural that
// way.
std::string count(std::size_t n, std::string_view thing) {
    return std::to_string(n) + " " + std::string(thing) + (n == 1 ? "" : "s");
}

// The result refers into `object`, which must outlive it.
const Json& member(const Json& object, std::string_view key, std::string_view where) {
    const Json* v = stage::findMember(object, key);
    if (!v) refuse(std::string(where) + " has no " + inQuotes(key));
    return *v;
}

void onlyKeys(const Json& object, std::initializer_list<std::string_view> keys, std::string_view where,
              std::span<const std::string_view> more) {
    if (!object.is_object()) refuse(std::string(where) + " is not an object");
    // Absent keys pass here; `member` refuses those.
    if (const auto key = stage::unknownKey(object, keys, more))
        refuse(std::string(where) + " has an unknown key " + inQuotes(*key));
}

std::string text(const Json& v, std::string_view where) {
    if (!v.is_string()) refuse(std::string(where) + " is not a string");
    std::string s = v.get<std::string>();
    // Spaces around a text that is not blank are kept.
    if (stage::isBlank(s)) refuse(std::string(where) + " is empty");
    return s;
}

std::string textMember(const Json& object, std::string_view key, std::string_view where) {
    return text(member(object, key, where), std::string(where) + " " + std::string(key));
}

bool flag(const Json& v, std::string_view where) {
    if (!v.is_boolean()) refuse(std::string(where) + " is not true or false");
    return v.get<bool>();
}

const Json& array(const Json& v, std::string_view where) {
    if (!v.is_array()) refuse(std::string(where) + " is not a list");
    return v;
}

std::vector<std::string> texts(const Json& v, std::string_view where) {
    std::vector<std::string> out;
    // `out` holds the entries already read, so a blank third one gives "entry 3 is empty"; an
    // empty list passes.
    for (const Json& e : array(v, where))
        out.push_back(text(e, std::string(where) + " entry " + std::to_string(out.size() + 1)));
    return out;
}

}  // namespace content::fields
