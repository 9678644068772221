/*
 * Brings an exercise page up through its section module and hands tests its clip, script and
 * popups. Opening a page records the path of its clip, on which the later lookups build, so it has
 * to come first. The popup check compares the pointers held by the page's script with what stands
 * on the display tree.
 */
#include "support/ExercisePageDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "app/CoursePages.h"
#include "course/ModuleTree.h"
#include "exercises/common/ExercisePage.h"

namespace support {

std::string pageTestName(int unit, std::string_view section, std::string_view className) {
    std::string name = "unit" + std::to_string(unit) + "_" + std::string(section) + "_" + std::string(className);
    // Different names can fall together here: a-1 and a_1 both give a_1.
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

ExercisePageDriver::ExercisePageDriver(std::filesystem::path appDir) : h(std::move(appDir)) {
    app::registerCoursePages(h.stage().classes());
}

void ExercisePageDriver::open(const exercises::PlannedPage& page) {
    // Set first so that `fail` can name the page. Only the address is kept, so the entry must
    // outlive its use here.
    planned_ = &page;
    const std::string navigator = "loader/container_mc";
    h.load(course::unitSectionPath(page.unit, page.section));
    // The count starts at frame 1, so a page on frame 4 takes three clicks and one on frame 1
    // none.
    for (int frame = 1; frame < page.frame; ++frame) h.click(navigator + "/next_mc");
    path_ = navigator + "/" + std::string(page.className);
    if (h.find(navigator).currentFrame() != page.frame || !h.tryFind(path_)) fail("is not shown on its frame");
}

void ExercisePageDriver::open(int unit, std::string_view section, std::string_view className) {
    const auto pages = exercises::pagesOf(unit, section);
    const auto it = std::find_if(pages.begin(), pages.end(),
                                 [&](const exercises::PlannedPage& p) { return p.className == className; });
    if (it == pages.end()) {
        ADD_FAILURE() << "no page " << className << " in unit " << unit << " " << section;
        throw std::runtime_error("page not planned");
    }
    open(*it);
}

stage::Clip* ExercisePageDriver::popup(Popup which) {
    const auto& exercise = script<exercises::ExercisePage>();
    stage::Clip* held = (which == Popup::Good ? exercise.fullAnswer : exercise.feedBack).get();
    const char* name = which == Popup::Good ? "Good" : "Wrong";
    if (!held) return nullptr;
    if (held->parent() != &page()) {
        ADD_FAILURE() << name << " is held but stands at " << describe(held);
        return nullptr;
    }
    if (!held->visible()) {
        // Only a kind that closes its popups by hiding them keeps them once closed.
        const exercises::PopupClose closes =
            which == Popup::Good ? exercise.kindSettings.closeGood : exercise.kindSettings.closeWrong;
        EXPECT_EQ(closes, exercises::PopupClose::Hide) << name << " is closed but still held";
        return nullptr;
    }
    // The last child is the topmost. These checks do not end the call, so the popup is still
    // returned when one fails.
    EXPECT_EQ(page().childIndex(*held), page().numChildren() - 1) << name << " is not on top";
    EXPECT_NE(held->child(exercises::kExitButton), nullptr) << name << " has no " << exercises::kExitButton;
    return held;
}

// Works before a page has been opened too, when `planned_` is still null.
void ExercisePageDriver::fail(const std::string& what) {
    const std::string name = planned_ ? "unit " + std::to_string(planned_->unit) + " " +
                                            std::string(planned_->section) + " " + std::string(planned_->className)
                                      : std::string("the page");
    ADD_FAILURE() << name << " " << what;
    throw std::runtime_error(name + " " + what);
}

}  // namespace support
