// Every kind of exercise page, in one table. A kind is its catalogue row type, the catalogues its
// rows come from and the name its pages go by in the course source ("choice": a unit's
// choice.json). The page plan, the registration, the content builder's writers, its reading of
// the course source and its checks all walk this table; what each of them needs of a kind (its
// engine, its content writer, its check) is found by the kind's row type, so the compiler names
// whatever a new kind still lacks.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

#include "exercises/choice/ChoiceCatalogue.h"
#include "exercises/drag/DragCatalogue.h"
#include "exercises/drag/LineCatalogue.h"
#include "exercises/other/MultiSelectCatalogue.h"
#include "exercises/other/TypingCatalogue.h"
#include "exercises/other/WordSearchCatalogue.h"

namespace exercises {

template <class RowType, std::span<const RowType> (*... Catalogues)()>
struct PageKind {
    using Row = RowType;
    std::string_view name;

    // Runs `f` on every row of the kind, catalogue by catalogue, each in its order.
    template <class F>
    static void forEachRow(F&& f) {
        const auto each = [&](std::span<const Row> rows) {
            for (const Row& row : rows) f(row);
        };
        (each(Catalogues()), ...);
    }
    // The rows of one unit, in that order.
    static std::vector<const Row*> rowsOf(int unit) {
        std::vector<const Row*> out;
        forEachRow([&](const Row& row) {
            if (row.unit == unit) out.push_back(&row);
        });
        return out;
    }
};

inline constexpr std::tuple kPageKinds{
    PageKind<ChoicePage, activitiesReviewPages, workbookPages>{"choice"},
    PageKind<DragPage, dragPages>{"drag"},
    PageKind<LinePage, linePages>{"match"},
    PageKind<MultiSelectPage, multiSelectPages>{"select"},
    PageKind<TypingPage, typingPages>{"typing"},
    PageKind<WordSearchPage, wordSearchPages>{"wordsearch"},
};

// Runs `f` on each kind of the table, in its order.
template <class F>
constexpr void forEachKind(F&& f) {
    std::apply([&](const auto&... kind) { (f(kind), ...); }, kPageKinds);
}

namespace detail {
template <class Kinds>
struct RowOfKinds;
template <class... Kinds>
struct RowOfKinds<std::tuple<Kinds...>> {
    using type = std::variant<const typename Kinds::Row*...>;
};
}  // namespace detail

// The catalogue row a page runs on; the alternative names its kind.
using PageRow = detail::RowOfKinds<std::remove_const_t<decltype(kPageKinds)>>::type;

}  // namespace exercises
