#include "app/CoursePages.h"

#include "exercises/ExercisePages.h"
#include "listening/Listening.h"
#include "shell/Shell.h"

namespace app {

void registerCoursePages(stage::ClassRegistry& classes) {
    shell::registerShell(classes);
    listening::registerListening(classes);
    exercises::registerExercisePages(classes);
    // Every course module's classes are bound here: one the program does not know is a damaged file.
    classes.requireKnownClasses(true);
}

}  // namespace app
