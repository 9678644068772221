// The artwork every exercise module shares, whatever kinds of page it holds: the `Good` and
// `Wrong` popups with their close button, and the check and try-again buttons.
#pragma once

#include <cstddef>

#include "Art.h"

namespace content::exercise {

// The button symbols a page places as `checkBtn` and `againBtn`.
inline constexpr const char* kCheckSymbol = "CheckButton";
inline constexpr const char* kAgainSymbol = "AgainButton";
// Where pages put the two buttons, centred side by side.
inline constexpr double kButtonsY = 690;

// Writes the shared symbols into the module, once.
void writeLibrary(ModuleFile& module);

// Places `checkBtn` and `againBtn` on a page.
void placeButtons(Symbol& page, double y = kButtonsY);

// Where thing n of `count` stands among `count` places laid out in rows of `columns` (one column:
// `count`), when thing n belongs with the partner at place n: (k * n + s) mod count, k coprime to
// the count, so that nothing stands in the column of its own partner and the answer is not given
// away by the layout.
std::size_t scatteredPlace(std::size_t n, std::size_t count, std::size_t columns);

}  // namespace content::exercise
