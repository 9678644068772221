/*
 * Launches the built course from its own folder with its display and sound redirected through the
 * environment, and searches a finished log for sanitizer reports.
 */
#include "e2e/CourseProgram.h"

#include <vector>

#include "support/Harness.h"

namespace e2e {

std::unique_ptr<ChildProcess> startCourse(const std::string& display, const std::filesystem::path& soundFile,
                                          const std::filesystem::path& log,
                                          const std::map<std::string, std::string>& moreEnv) {
    const auto appDir = support::courseAppDir();
    ChildProcess::Options options;
    options.env = moreEnv;
    // Set after moreEnv is copied, so these three win over entries of the same name there.
    options.env["DISPLAY"] = display;
    options.env["SDL_AUDIODRIVER"] = "disk";
    options.env["SDL_DISKAUDIOFILE"] = soundFile.string();
    options.cwd = appDir;
    options.log = log;
    return std::make_unique<ChildProcess>(std::vector<std::string>{(appDir / "english-course").string()}, options);
}

bool holdsSanitizerReport(const std::string& log) {
    // UndefinedBehaviorSanitizer's messages do not carry its name, so they are recognized by
    // "runtime error:".
    return log.find("ERROR: AddressSanitizer") != std::string::npos ||
           log.find("ERROR: LeakSanitizer") != std::string::npos || log.find("runtime error:") != std::string::npos;
}

}  // namespace e2e
