// The running course driven as a learner drives it, for the benchmarks that measure it: passes of
// the real loop that return even where it would wait for input, and clicks on controls by path.
#pragma once

#include <string>
#include <string_view>

#include "backend/Course.h"
#include "course/Screens.h"

namespace bench {

// Paths of the screens, from the main movie's root clip.
inline const std::string& kIntro = course::kIntroScreen;
inline const std::string& kMenu = course::kMenuScreen;
inline const std::string& kHost = course::kHostScreen;
inline const std::string& kShown = course::kHostLoader;

double nowMs();

// One pass of the loop; where nothing is due and it would wait for input, a wake-up is posted
// first, a few milliseconds on.
void stepAwake(backend::Course& course);
// Passes of the loop for `ms` of real time.
void stepFor(backend::Course& course, double ms);
// The clip at the path from the main movie's root, once it is there; null after `ms` of waiting.
stage::Clip* waitFor(backend::Course& course, std::string_view path, double ms = 8000);
// Presses and releases at the middle of the clip at the path, once it stands at full size (controls
// spring into view); whether it could.
bool click(backend::Course& course, std::string_view path, double ms = 8000);
// From the start to the unit menu, through the intro's start button.
bool openMenu(backend::Course& course);
// From the menu to a host (a menu button's number) and, for the unit tab bar, to one of its tabs.
bool openHost(backend::Course& course, int button, int tab = 0);
// From a host back to the menu; at the menu already, it stays there.
bool returnToMenu(backend::Course& course);

}  // namespace bench
