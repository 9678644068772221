// The course content source the modules were built from, read once for the tests that hold
// a page against what its content says.
#pragma once

#include <gtest/gtest.h>

#include "CourseSource.h"

namespace contenttest {

inline const content::CourseSource& courseContent() {
    static const content::CourseSource source = [] {
        content::Problems problems;
        content::CourseSource s = content::CourseSource::read(COURSE_CONTENT_DIR, problems);
        EXPECT_TRUE(problems.empty()) << problems.text();
        return s;
    }();
    return source;
}

}  // namespace contenttest
