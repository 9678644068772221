// The message a screen puts up where one of its modules could not be loaded: a panel in the
// course's look that names the part of the course, the file and what is wrong with it, with a
// button where the screen needs one (back to the menu, or leaving the course).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "stage/Clip.h"
#include "stage/LoadFailure.h"
#include "stage/Loader.h"

namespace stage {
class Stage;
}

namespace shell {

struct PanelButton {
    std::string label;
    std::function<void()> onClick;
};

// "unit 3, Review", "story 2", "the unit menu": how the message names a module.
std::string partOfCourse(std::string_view modulePath);

// Puts the panel, named "loadFailure", on top of `into`, centred in `area` (in `into`'s
// coordinates). Its clips belong to `owner`'s module and its button's listener to `owner`, so the
// panel ends with the screen that shows it. A panel already there is replaced.
void showLoadFailure(stage::Clip& owner, stage::Clip& into, const stage::LoadFailure& failure, const stage::Rect& area,
                     std::optional<PanelButton> button);

// Opens the program's first module, as the program starts. When it cannot be opened, the panel
// stands on the stage with the way out of the course, and the failure is returned.
std::optional<stage::LoadFailure> openMainOrExplain(stage::Stage& stage);

// A module that loaded but does not hold the screen its level hands over to: the loader unloads
// it, and the failure is written on standard error as a loader's failure is, and returned.
stage::LoadFailure refuseContent(stage::Loader& loader, std::string_view clipName);

}  // namespace shell
