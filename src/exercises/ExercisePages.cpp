/*
 * Turns the page plan into class registrations: the variant alternative of a page's row picks a
 * `makePage` overload, and the resulting factory is filed under the module's path and the page's
 * class name. A page object comes into being when its factory is called, not during registration.
 */
#include "exercises/ExercisePages.h"

#include <memory>
#include <string>
#include <variant>

#include "course/ModuleTree.h"
#include "exercises/PagePlan.h"
#include "exercises/choice/SingleChoice.h"
#include "exercises/drag/CategorySort.h"
#include "exercises/drag/DragAndDrop.h"
#include "exercises/drag/LineMatching.h"
#include "exercises/other/MultiSelect.h"
#include "exercises/other/Typing.h"
#include "exercises/other/WordSearch.h"

namespace exercises {

namespace {

// One overload per kind: the page object that runs the row.
std::unique_ptr<stage::Script> makePage(const ChoicePage& row) { return std::make_unique<SingleChoice>(row); }
std::unique_ptr<stage::Script> makePage(const DragPage& row) {
    // Both drag engines share one row type, so this flag, not the variant's alternative, decides
    // between them.
    if (row.categorySort) return std::make_unique<CategorySort>(row);
    return std::make_unique<DragAndDrop>(row);
}
std::unique_ptr<stage::Script> makePage(const LinePage& row) { return std::make_unique<LineMatching>(row); }
std::unique_ptr<stage::Script> makePage(const MultiSelectPage& row) { return std::make_unique<MultiSelect>(row); }
std::unique_ptr<stage::Script> makePage(const TypingPage& row) { return std::make_unique<Typing>(row); }
std::unique_ptr<stage::Script> makePage(const WordSearchPage& row) { return std::make_unique<WordSearch>(row); }

}  // namespace

void registerExercisePages(stage::ClassRegistry& classes) {
    for (const PlannedPage& page : pagePlan()) {
        // The factory captures the row's address, not a copy, so the row must outlive the
        // registry. A new alternative in `PageRow` fails to compile here until it has its own
        // `makePage`.
        stage::ScriptFactory factory = std::visit(
            [](const auto* row) -> stage::ScriptFactory { return [row] { return makePage(*row); }; }, page.row);
        // The path is part of the key because class names repeat across modules: `exe_a1_9` stands
        // in units 3, 4 and more.
        classes.add(course::unitSectionPath(page.unit, page.section), std::string(page.className), std::move(factory));
    }
}

}  // namespace exercises
