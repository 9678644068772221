// The artwork every exercise module shares, whatever kinds of page it holds: the `Good` and
// `Wrong` popups with their close button and backdrop, and the check and try-again buttons.
#pragma once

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

}  // namespace content::exercise
