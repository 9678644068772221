// Any exercise page of the page plan, from the course's own module file: its section module
// loaded with every class of the course bound, and the navigator turned with its next button to
// the page's frame, as a learner reaches it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "exercises/PagePlan.h"
#include "stage/Clip.h"
#include "support/Harness.h"

namespace support {

// A test's name for a page: "unit3_review_exe_a_10", every character not a letter or digit an
// underscore, as test names must be.
std::string pageTestName(int unit, std::string_view section, std::string_view className);

// The two popups an exercise page opens: `Good` (held in `fullAnswer`) and `Wrong` (`feedBack`).
enum class Popup { Good, Wrong };

class ExercisePageDriver {
public:
    explicit ExercisePageDriver(std::filesystem::path appDir = courseAppDir());

    // Fails the test and throws when the page is not planned or does not show on its frame.
    void open(const exercises::PlannedPage& page);
    void open(int unit, std::string_view section, std::string_view className);

    const exercises::PlannedPage& planned() const { return *planned_; }
    const std::string& path() const { return path_; }
    stage::Clip& page() { return h.find(path_); }
    // A child of the page by its path of instance names ("drag3", "Good/exitTry").
    stage::Clip& at(std::string_view name) { return h.find(path_ + "/" + std::string(name)); }
    stage::Clip* tryAt(std::string_view name) { return h.tryFind(path_ + "/" + std::string(name)); }
    // The popup the page holds while it shows on the page; null when none is held or it is
    // hidden. The test fails where one shown is not the page's topmost child or has no close
    // button, where one held stands off the page, and where one hidden is still held by a kind
    // that takes its popups off when they close.
    stage::Clip* popup(Popup which);

    // The page's script as its kind's class; fails the test and throws when it runs another.
    template <class T>
    T& script() {
        T* s = page().script<T>();
        if (!s) fail("does not run the expected page class");
        return *s;
    }

    Harness h;

private:
    [[noreturn]] void fail(const std::string& what);
    const exercises::PlannedPage* planned_ = nullptr;
    std::string path_;
};

}  // namespace support
