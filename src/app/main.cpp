// Starts the course: the window, sound and system services, then the main movie.
#include <exception>
#include <iostream>

#include "app/CoursePages.h"
#include "backend/Course.h"
#include "course/ModuleTree.h"
#include "stage/LoadFailure.h"

int main() {
    try {
        backend::Course app(backend::executableFolder());
        app::registerCoursePages(app.stage().classes());
        // A failure is written on standard error as it happens: which file, and what is wrong where.
        stage::LoadFailure failure;
        if (!app.stage().openMain(std::string(course::kMainModule), &failure)) {
            if (failure.kind == stage::LoadFailure::Kind::Missing)
                std::cerr << "english-course: the course files are missing; build them with scripts/run.sh\n";
            return 1;
        }
        app.run();
    } catch (const std::exception& e) {
        std::cerr << "english-course: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
