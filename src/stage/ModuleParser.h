// Strict reader of module files. Anything that is not a well-formed module (bad JSON, wrong
// types, absurd numbers, deep nesting, unknown or cyclic symbols, paths that leave the
// application folder) yields no module at all: the caller treats it as a module that cannot load.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "stage/ModuleData.h"

namespace stage {

// Module files beyond this size are refused unread.
inline constexpr std::size_t kMaxModuleBytes = 64u * 1024 * 1024;

std::optional<ModuleData> parseModule(std::string_view bytes);

// Whether the JSON text nests arrays and objects no deeper than the reader allows; checked
// before parsing so that no nesting can exhaust the stack.
bool jsonNestingWithinLimit(std::string_view bytes);

// A relative path that stays inside its root once normalised: not absolute, no "..", no empty
// or "." segments, no backslashes or NUL bytes.
bool isSafeRelativePath(std::string_view path);

}  // namespace stage
