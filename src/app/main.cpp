// Starts the course: the window, sound and system services, then the first module.
#include <exception>
#include <iostream>

#include "backend/Course.h"
#include "shell/DemoScreen.h"

int main() {
    try {
        backend::Course course(backend::executableFolder());
        shell::registerDemo(course.stage().classes());
        if (!course.open(shell::DemoScreen::kModule)) {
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
