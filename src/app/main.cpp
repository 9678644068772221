// Starts the course: the window, sound and system services, then the main movie.
#include <exception>
#include <iostream>

#include "app/CoursePages.h"
#include "backend/Course.h"
#include "shell/LoadFailurePanel.h"
#include "stage/LoadFailure.h"

namespace {

// The course's first module cannot be opened: the window shows why, with Exit, as standard error
// does (with the hint to build the course where its files are missing). Leaves with status 1.
int explainAndWait(backend::Course& app, const stage::LoadFailure& failure) {
    if (failure.kind == stage::LoadFailure::Kind::Missing)
        std::cerr << "english-course: the course files are missing; build them with scripts/run.sh\n";
    app.run();
    return 1;
}

}  // namespace

int main() {
    try {
        backend::Course app(backend::executableFolder());
        app::registerCoursePages(app.stage().classes());
        // A failure is written on standard error as it happens: which file, and what is wrong where.
        if (const auto failure = shell::openMainOrExplain(app.stage())) return explainAndWait(app, *failure);
        app.run();
    } catch (const std::exception& e) {
        std::cerr << "english-course: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
