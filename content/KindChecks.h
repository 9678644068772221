// The checks of every kind of exercise page's content against its catalogue rows, one checker a
// kind of the table of kinds, run with the course's other checks before anything is written.
#pragma once

#include "CourseSource.h"

namespace content {

// Adds to `problems` every exercise page of `unit` whose content does not fit its row (choices
// against the key, pairs against the items, chips, fields and clues against what the page holds,
// word-sound buttons against what they say), every row without content and every page without
// a row.
void checkExercisePages(const CourseSource& source, const UnitContent& unit, Problems& problems);

}  // namespace content
