// The content source's field reader: what a value of a source file must be (an object of known
// keys, a text, a flag, a list), with the fault said at the entry being read. Shared by the
// reading of the files and of the keys a page kind has of its own.
#pragma once

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace content {

// A part of the source that does not have the form it must: caught where a whole entry can be
// left out and reported.
struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

namespace fields {

using Json = nlohmann::json;

[[noreturn]] void refuse(const std::string& what);

std::string inQuotes(std::string_view s);
// "1 chip", "3 chips".
std::string count(std::size_t n, std::string_view thing);

// The member `key`; refused when the object has none.
const Json& member(const Json& object, std::string_view key, std::string_view where);

// An object whose keys are all among `keys` (or `more`).
void onlyKeys(const Json& object, std::initializer_list<std::string_view> keys, std::string_view where,
              std::span<const std::string_view> more = {});

// A string that is not blank.
std::string text(const Json& v, std::string_view where);
std::string textMember(const Json& object, std::string_view key, std::string_view where);

bool flag(const Json& v, std::string_view where);

const Json& array(const Json& v, std::string_view where);

// A list of texts, each named as an entry of `where`.
std::vector<std::string> texts(const Json& v, std::string_view where);

}  // namespace fields

}  // namespace content
