#include "app/CoursePages.h"

#include "exercises/ExercisePages.h"
#include "listening/Listening.h"
#include "shell/Shell.h"

namespace app {

void registerCoursePages(stage::ClassRegistry& classes) {
    shell::registerShell(classes);
    listening::registerListening(classes);
    exercises::registerExercisePages(classes);
}

}  // namespace app
