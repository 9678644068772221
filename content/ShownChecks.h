// The checks of what a learner meets on the pages of a unit, whatever their kind: a picture means
// one word in a unit, every word-sound button says something its page shows, and a page whose task
// is to listen does not print its answers on its buttons.
#pragma once

#include "CourseSource.h"

namespace content {

// Adds to `problems` every picture of `unit` that stands for two different words, every
// word-sound button whose words its page does not show, and every listening page whose buttons
// show the answer to its questions.
void checkShownWords(const CourseSource& source, const UnitContent& unit, Problems& problems);

}  // namespace content
