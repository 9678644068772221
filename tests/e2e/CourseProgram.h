// The course program as the end-to-end tests start it: the application folder's english-course
// (the build's own, sanitizers included), on a given X display, its sound written to a file by
// SDL's disk audio driver and everything it prints kept in a log.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "e2e/ChildProcess.h"

namespace e2e {

std::unique_ptr<ChildProcess> startCourse(const std::string& display, const std::filesystem::path& soundFile,
                                          const std::filesystem::path& log,
                                          const std::map<std::string, std::string>& moreEnv = {});

// Whether a log holds a report of AddressSanitizer, LeakSanitizer or UndefinedBehaviorSanitizer.
bool holdsSanitizerReport(const std::string& log);

}  // namespace e2e
