// A multi-select, typing or word-search page from the course's own module file, reached through
// its navigator, with the popups it holds and the sounds it starts.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "exercises/common/ExercisePage.h"
#include "support/ExercisePageDriver.h"

namespace othertest {

class OtherPage {
public:
    OtherPage(int unit, std::string_view section, std::string_view className) {
        d.open(unit, section, className);
        h.tick(2);
    }

    stage::Clip& at(std::string_view name) { return d.at(name); }
    void click(std::string_view name) { h.click(d.at(name)); }
    template <class T>
    T& script() {
        return d.script<T>();
    }
    exercises::ExercisePage& exercise() { return d.script<exercises::ExercisePage>(); }

    // The popups the page holds, while they show on the page.
    stage::Clip* good() { return d.popup(support::Popup::Good); }
    stage::Clip* wrong() { return d.popup(support::Popup::Wrong); }
    // Clicks the `exitTry` of the popup shown; fails the test where there is none.
    void close(stage::Clip* popup) {
        ASSERT_NE(popup, nullptr);
        h.click(*popup->child(exercises::kExitButton));
    }
    // The sound files started since the page opened, relative to the unit's folder.
    std::string unitFolder() const { return "contents/mainScenes/units/unit" + std::to_string(d.planned().unit) + "/"; }

    support::ExercisePageDriver d;
    support::Harness& h = d.h;
};

// Where a popup stands in its page.
inline bool standsAt(const stage::Clip& popup, exercises::PopupPos at) {
    return popup.x() == at.x && popup.y() == at.y;
}

}  // namespace othertest
