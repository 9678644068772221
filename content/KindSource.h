// What the course source and its checks know of each kind of exercise page of the table of kinds
// (exercises/PageKinds.h), found by the kind's row type: how messages name it and the keys of its
// own that its pages may carry besides those every page may (KindFields.h reads them). A kind's
// content writers (Sections.h) and its check (KindChecks.cpp) are found the same way.
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <type_traits>

#include "exercises/PageKinds.h"

namespace content {

struct KindSource {
    std::string_view title;  // "single-choice": "no single-choice page of this name ..."
    std::span<const std::string_view> fields;
};

inline constexpr std::array<std::string_view, 1> kDragFields{"categories"};
inline constexpr std::array<std::string_view, 2> kSelectFields{"layout", "chips"};
inline constexpr std::array<std::string_view, 1> kTypingFields{"fields"};
inline constexpr std::array<std::string_view, 1> kWordSearchFields{"clues"};

constexpr KindSource sourceOf(std::type_identity<exercises::ChoicePage>) { return {"single-choice", {}}; }
constexpr KindSource sourceOf(std::type_identity<exercises::DragPage>) { return {"drag-and-drop", kDragFields}; }
constexpr KindSource sourceOf(std::type_identity<exercises::LinePage>) { return {"line-matching", {}}; }
constexpr KindSource sourceOf(std::type_identity<exercises::MultiSelectPage>) {
    return {"multi-select", kSelectFields};
}
constexpr KindSource sourceOf(std::type_identity<exercises::TypingPage>) { return {"typing", kTypingFields}; }
constexpr KindSource sourceOf(std::type_identity<exercises::WordSearchPage>) {
    return {"word-search", kWordSearchFields};
}

// The row type of a kind of the table.
template <class Kind>
using RowOf = typename std::remove_cvref_t<Kind>::Row;

}  // namespace content
