// The content builder's checks of the course source against the pages' own data (the catalogue
// rows of the exercise pages, the poster and practice tables): a page whose content does not fit
// its key is reported, naming the file, the page and what is wrong, before anything is written.
#pragma once

#include "CourseSource.h"

namespace content {

// Adds to `problems` every fault of `source`; none when it can be written as it is.
void checkCourse(const CourseSource& source, Problems& problems);

// Reads and checks the source; throws ContentRefused, whose message lists every fault, when
// there is any.
CourseSource readCheckedCourse(const std::filesystem::path& root);

struct ContentRefused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace content
