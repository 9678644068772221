// Reading the course content source: one unit's file of one kind of page (content/course/
// unitNN/select.json, ...), the entry of one page in it, and what a message about that entry
// needs, so that content that does not fit its page is refused with the file, the page and what
// is wrong.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace content {

// Content that does not fit its page.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The folder of the course content source.
std::filesystem::path courseSourceDir();

namespace source {

using Json = nlohmann::json;

// One page's entry, with where it is for messages about it.
struct Entry {
    std::string where;  // "content/course/unit02/select.json, page review/exe_a_10"
    const Json* json = nullptr;

    [[noreturn]] void refuse(const std::string& what) const { throw ContentError(where + ": " + what); }
};

// A unit's file of one kind, parsed: an object holding only "pages", keyed by section and class.
class SourceFile {
public:
    // Throws ContentError when the file cannot be read or is not such an object.
    SourceFile(const std::filesystem::path& source, int unit, const std::string& file);
    // The page's entry; throws ContentError where it is missing or not an object.
    Entry page(std::string_view section, std::string_view className) const;

private:
    std::string name_;
    Json json_;
};

// Refuses an object with a key not among `keys`.
void onlyKeys(const Entry& e, const Json& object, std::initializer_list<const char*> keys, const std::string& what);
// A text that is not empty; empty where it is absent and not required.
std::string text(const Entry& e, const Json& object, const char* key, const std::string& what, bool required);
// A list; an empty one where it is absent.
const Json& list(const Entry& e, const Json& object, const char* key);
// Texts that are not empty.
std::vector<std::string> texts(const Entry& e, const Json& values, const std::string& what);
std::string lowered(std::string s);

}  // namespace source
}  // namespace content
