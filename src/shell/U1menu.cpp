/*
 * Shows the menu on frame 1 and loads the chosen host on frame 2. A click stores the button's
 * index, attaches the loader's listeners and changes frame; frame 2 then reads the index to pick
 * the module. Once loaded, the host is given the unit number and started. A failure puts up a
 * panel whose button discards the loader and returns to frame 1, which sets the menu up again.
 */
#include "shell/U1menu.h"

#include "course/ModuleTree.h"
#include "course/Screens.h"
#include "shell/Host.h"
#include "shell/LoadFailurePanel.h"
#include "stage/InstanceName.h"
#include "stage/Stage.h"

namespace shell {

void U1menu::onFrame(int frame) {
    if (frame == 2) {
        clip().stop();
        // The host to load, by the button clicked; the last button leaves the course.
        if (!loader) return;
        // With ten units, indexes 0 to 9 open a unit, 10 the stories and 11 the dictionary; 12
        // quits.
        if (currentClickedNum < course::kUnits)
            loader->load(std::string(course::kUnitTabModule));
        else if (currentClickedNum == course::kUnits)
            loader->load(std::string(course::kStoryTabModule));
        else if (currentClickedNum == course::kUnits + 1)
            loader->load(std::string(course::kDictionaryHostModule));
        else
            stage().system().quit();
        return;
    }
    if (frame != 1) return;
    clip().stop();
    counter = 1;
    unitNum = 13;
    currentUnit = 0;
    unitTitle.assign(course::kUnitTitles.begin(), course::kUnitTitles.end());
    init();
}

void U1menu::init() {
    for (std::size_t i = 0; i < unitTitle.size(); ++i)
        if (stage::Clip* title = clip().find("btnUnit" + std::to_string(i) + "/unitTxt"); title && title->text())
            title->text()->setText(unitTitle[i]);
    for (int i = 0; i < unitNum; ++i) {
        stage::Clip* button = clip().child("btnUnit" + std::to_string(i));
        if (button) {
            listen(*button, stage::EventType::Click, "onUnitNvagation",
                   [this](stage::Event& e) { onUnitNvagation(e); });
            listen(*button, stage::EventType::RollOver, "over", [this](stage::Event& e) { over(e); });
            listen(*button, stage::EventType::RollOut, "out", [this](stage::Event& e) { out(e); });
            button->makeButton();
            if (stage::Clip* number = button->child("txt"); number && number->text() && counter < 11)
                number->text()->setText(std::to_string(counter));
        }
        // Counts missing buttons too, so a label stays tied to its index: btnUnit4 shows 5. The
        // limit of 11 leaves the last three buttons' own text alone.
        ++counter;
    }
    replaceLoader(clip(), loader);
}

void U1menu::over(stage::Event& e) {
    currentClicked = e.currentTarget;
    stage().tweens().add(*e.currentTarget, {.scaleX = 1.1, .scaleY = 1.1}, 1, "easeoutelastic");
}

void U1menu::out(stage::Event& e) {
    currentClicked = e.currentTarget;
    stage().tweens().add(*e.currentTarget, {.scaleX = 1.0, .scaleY = 1.0}, 0.5, "easeoutelastic");
}

void U1menu::onUnitNvagation(stage::Event& e) {
    currentClicked = e.currentTarget;
    // "btnUnit4" gives index 4 and so unit 5. A name without a number is ignored before any
    // loading starts.
    const auto number = stage::numberAfter(e.currentTarget->name(), 7);  // after "btnUnit"
    if (!number) return;
    const int index = static_cast<int>(*number);
    currentUnit = index + 1;
    currentClickedNum = index;
    // Attached before the frame change, since frame 2 starts the load or, for the last button,
    // quits.
    if (loader) {
        listen(*loader, stage::EventType::Complete, "mediaLoaded", [this](stage::Event& ev) { mediaLoaded(ev); });
        listen(*loader, stage::EventType::LoadFailed, "loadFailed", [this](stage::Event& ev) { loadFailed(ev); });
    }
    clip().gotoAndStop(2);
}

void U1menu::mediaLoaded(stage::Event&) {
    if (!loader || !loader->content()) return;
    stage::Clip* host = loader->content()->child(course::kHostName);
    // A missing host clip and one without a Host script both end up as null here and are refused
    // alike. The unit is set before init, so it is in place when init runs.
    if (auto* bar = host ? host->script<Host>() : nullptr) {
        bar->ii = currentUnit;
        bar->init();
        return;
    }
    showFailure(refuseContent(*loader, course::kHostName));
}

void U1menu::loadFailed(stage::Event& ev) {
    if (ev.failure) showFailure(*ev.failure);
}

void U1menu::showFailure(const stage::LoadFailure& failure) {
    if (!loader) return;
    showLoadFailure(clip(), *loader, failure, stageArea(*loader),
                    PanelButton{"Back to the menu", [this] { returnFromHost(); }});
}

void U1menu::returnFromHost() {
    if (!loader) return;
    // The loader holds the host: unloading it ends the host and all it shows and plays.
    const std::shared_ptr<stage::Loader> hostLoader = loader;
    // The local pointer keeps the loader alive until this method returns, although the scene and
    // the field both let go of it below. Frame 1 comes last because it runs init again, which
    // calls replaceLoader on the now empty field.
    hostLoader->unloadAndStop();
    clip().removeChild(*hostLoader);
    loader.reset();
    clip().gotoAndStop(1);
}

}  // namespace shell
