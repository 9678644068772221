// Strict reader of module files. Anything that is not a well-formed module (bad JSON, wrong
// types, absurd numbers, deep nesting, unknown or cyclic symbols, paths that leave the
// application folder) yields no module at all, and says what is wrong and where.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "stage/ModuleData.h"
#include "stage/Utf8.h"  // countCharacters, which the text budget counts in

namespace stage {

// Module files beyond this size are refused unread.
inline constexpr std::size_t kMaxModuleBytes = 64u * 1024 * 1024;

// What laying out and drawing a module's text and paths may cost. A text's characters times its
// size bound how far its lines reach, across and down; with this budget (10000 characters at size
// 20, or 400 at 500) every position within a layout stays far inside the range of the layout
// engine's fixed-point units. Paths are drawn point by point on every frame that shows them.
inline constexpr double kMaxTextReach = 200000;
inline constexpr std::size_t kMaxPathPoints = 10000;
inline constexpr std::size_t kMaxModulePathPoints = 200000;

// What is wrong with a module file and where: a field ("symbols.Root.children[2].x") or, for text
// that is not JSON, a line and column.
struct ModuleError {
    std::string where;
    std::string what;
    // "symbols.Root.children[2].x: must be a number from -100000 to 100000"
    std::string describe() const { return where.empty() ? what : where + ": " + what; }
};

// The module, or nothing with the first fault found written to `error` (when given).
std::optional<ModuleData> parseModule(std::string_view bytes, ModuleError* error = nullptr);

// Whether the JSON text nests arrays and objects no deeper than the reader allows; checked
// before parsing so that no nesting can exhaust the stack.
bool jsonNestingWithinLimit(std::string_view bytes);

}  // namespace stage
