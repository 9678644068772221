// Starts the course: the window, sound and system services, then the main movie.
#include <exception>
#include <iostream>

#include "backend/Course.h"
#include "exercises/choice/SingleChoice.h"
#include "listening/Listening.h"
#include "shell/ModuleTree.h"
#include "shell/Shell.h"

int main() {
    try {
        backend::Course course(backend::executableFolder());
        shell::registerShell(course.stage().classes());
        listening::registerListening(course.stage().classes());
        exercises::registerChoicePages(course.stage().classes());
        if (!course.open(std::string(shell::kMainModule))) {
            std::cerr << "english-course: the course files are missing; build them with scripts/run.sh\n";
            return 1;
        }
        course.run();
    } catch (const std::exception& e) {
        std::cerr << "english-course: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
