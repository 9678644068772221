// Drawing pieces the multi-select, typing and word-search pages share: the title block, the
// word-sound button and a picture from the colour emoji font.
#pragma once

#include <string>
#include <vector>

#include "Art.h"

namespace content::pageart {

// Where the page's own artwork starts below its title block.
inline constexpr double kBodyTop = 196;
// The body ends above the check and try-again buttons.
inline constexpr double kBodyBottom = 648;

// The instruction and the unit's line, centred at the top of the page; `indent` leaves room at
// the left for a word-sound button that says the instruction.
void title(Symbol& page, const std::string& instruction, int unit, double indent = 0);

// The symbol of the page's word-sound buttons, a round button with a note, centred on its origin
// so that its press scale grows it in place; written once per page.
std::string soundButton(ModuleFile& m, const std::string& className);
inline constexpr double kSoundButtonSize = 46;

// An emoji of the colour font, centred on (cx, cy), `size` high.
Json& picture(Symbol& s, const std::string& emoji, double cx, double cy, double size);

// About how wide a line of Comic Neue is: for laying out words around a field.
double textWidth(const std::string& utf8, double size);

// Records what each word-sound button of a page says: button n plays `folder`'s word + n.
void addWordSounds(Recordings& recordings, const ModuleFile& m, std::string_view folder,
                   const std::vector<std::string>& phrases);

}  // namespace content::pageart
