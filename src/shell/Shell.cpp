/*
 * Fills the class registry, so that a module path and a class name together lead to the script
 * that runs there. The single screens are bound one by one, then a loop binds each unit's sections
 * except the poster. Those sections get two classes: the root, and the navigator that the root
 * creates by the name "Main".
 */
#include "shell/Shell.h"

#include "course/ModuleTree.h"
#include "shell/Host.h"
#include "shell/MainIntro.h"
#include "shell/MainMovie.h"
#include "shell/Navigator.h"
#include "shell/U1menu.h"
#include "shell/mainScene_1.h"

namespace shell {

namespace {
// Workbook modules hold many exercise pages and no sounds of their own: the plain form fits.
NavigatorForm formOf(std::string_view section) {
    if (section == course::kPractice) return NavigatorForm::Practice;
    if (section == course::kReview) return NavigatorForm::Review;
    return NavigatorForm::Plain;
}
}  // namespace

void registerShell(stage::ClassRegistry& classes) {
    classes.add<MainMovie>(std::string(course::kMainModule), "MainMovie");
    classes.add<mainScene_1>(std::string(course::kMainModule), "mainScene_1");
    classes.add<MainIntro>(std::string(course::kIntroModule), "MainIntro");
    classes.add<U1menu>(std::string(course::kMenuModule), "U1menu");
    classes.add<mainUnitTab_1>(std::string(course::kUnitTabModule), "mainUnitTab_1");
    classes.add<Story>(std::string(course::kStoryTabModule), "Story");
    classes.add<Song>(std::string(course::kDictionaryHostModule), "Song");
    classes.add<container_mc_1>(std::string(course::kDictionaryBook), "container_mc_1");
    for (int unit = 1; unit <= course::kUnits; ++unit)
        for (std::string_view section : course::kSections) {
            if (section == course::kPoster) continue;  // one page, shown on the module's root
            const std::string path = course::unitSectionPath(unit, section);
            const NavigatorForm form = formOf(section);
            classes.add<ModuleRoot>(path, "ModuleRoot");
            // The name is the same in each module, so the path selects the form: unit 3's review
            // module gets a Review navigator. The form is captured by value because the factory
            // outlives this loop pass.
            classes.add(path, "Main", [form] { return std::make_unique<Main>(form); });
        }
}

}  // namespace shell
