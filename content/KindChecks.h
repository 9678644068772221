// The checks of the multi-select, typing and word-search pages' content against their catalogue
// rows, run with the course's other checks before anything is written.
#pragma once

#include "CourseSource.h"

namespace content {

// Adds to `problems` every page of `unit` of the three kinds whose content does not fit its row
// (chips against the key, fields against the answers, clues against the hidden words, word-sound
// buttons against what they say), every row without content and every page without a row.
void checkSelectTypingAndSearchPages(const CourseSource& source, const UnitContent& unit, Problems& problems);

}  // namespace content
