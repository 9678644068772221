// The field lookups that the strict readers of JSON files share: the module reader here and the
// content builder's reader of the course source. Each reader words its own faults; these only
// find what is there and what is not.
#pragma once

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace stage {

// The member `key` of an object; null when it has none.
inline const nlohmann::json* findMember(const nlohmann::json& object, std::string_view key) {
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// The first key of an object that neither `allowed` nor `more` lists; none when all are allowed.
inline std::optional<std::string> unknownKey(const nlohmann::json& object,
                                             std::initializer_list<std::string_view> allowed,
                                             std::span<const std::string_view> more = {}) {
    const auto listed = [](std::span<const std::string_view> list, const std::string& key) {
        for (std::string_view k : list)
            if (k == key) return true;
        return false;
    };
    for (const auto& item : object.items())
        if (!listed(std::span(allowed.begin(), allowed.size()), item.key()) && !listed(more, item.key()))
            return item.key();
    return std::nullopt;
}

// Text with nothing in it but spaces, tabs and line breaks.
inline bool isBlank(std::string_view text) { return text.find_first_not_of(" \t\n") == std::string_view::npos; }

// The JSON library's message without its "[json.exception.parse_error.101] " tag:
// "parse error at line 3, column 5: syntax error while parsing …".
inline std::string jsonErrorText(const nlohmann::json::exception& e) {
    std::string what = e.what();
    if (const auto at = what.find("] "); at != std::string::npos) what.erase(0, at + 2);
    return what;
}

}  // namespace stage
