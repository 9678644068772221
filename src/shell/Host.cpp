#include "shell/Host.h"

#include <algorithm>

#include "course/ModuleTree.h"
#include "shell/LoadFailurePanel.h"
#include "shell/U1menu.h"
#include "stage/InstanceName.h"
#include "stage/Stage.h"

namespace shell {

void Host::onFrame(int frame) {
    if (frame != 1) return;
    clip().stop();
    // Frame 1 resets the unit to 1, so another unit has to be set after this and before `init`
    // reads it.
    ii = 1;
    setData();
}

void Host::wireTabs() {
    for (int i = 0; i < TabNum; ++i)
        if (stage::Clip* tab = clip().child("btnTab" + std::to_string(i))) {
            listen(*tab, stage::EventType::Click, "onTabNvagation", [this](stage::Event& e) { onTabNvagation(e); });
            tab->makeButton();
            // A tab's two frames are its looks, not an animation: it stands unmarked until chosen.
            tab->gotoAndStop(1);
        }
    if (stage::Clip* first = clip().child("btnTab0")) first->gotoAndStop(2);
}

void Host::start() {
    // The menu clip is three levels up: this module's root, the menu's loader, the menu.
    stage::Clip* root = clip().parent();
    stage::Clip* menuLoader = root ? root->parent() : nullptr;
    myParent = menuLoader ? menuLoader->parent() : nullptr;
    loadTab(0);
    if (stage::Clip* back = clip().child("returnBtn")) {
        listen(*back, stage::EventType::Click, "onReturnToMenu", [this](stage::Event& e) { onReturnToMenu(e); });
        back->makeButton();
    }
}

std::vector<stage::Clip*> Host::controls() const {
    std::vector<stage::Clip*> out;
    for (const auto& c : clip().children())
        if (c.get() != loader.get() && (c->name() == "returnBtn" || c->name().starts_with("btnTab")))
            out.push_back(c.get());
    return out;
}

stage::Rect Host::sectionArea() const {
    // The whole stage below the tabs and the menu button, in the loader's coordinates.
    stage::Rect area = stageArea(*loader);
    for (const stage::Clip* c : controls())
        if (const auto box = c->bounds(*loader); box && box->bottom() > area.y) {
            area.height -= box->bottom() - area.y;
            area.y = box->bottom();
        }
    return area;
}

void Host::loadTab(int index) {
    replaceLoader(clip(), loader);
    // Whatever the module draws, the tabs and the menu button stand above it and answer: the
    // loader lies beneath them and takes the mouse only in the section's area.
    std::size_t lowest = clip().numChildren();
    for (const stage::Clip* c : controls()) lowest = std::min(lowest, clip().childIndex(*c).value_or(lowest));
    clip().setChildIndex(*loader, lowest);
    loader->setMouseArea(sectionArea());
    listen(*loader, stage::EventType::LoadFailed, "loadFailed", [this](stage::Event& e) { loadFailed(e); });
    if (index >= 0 && index < static_cast<int>(TabtitlePath.size()))
        loader->load(TabtitlePath[static_cast<std::size_t>(index)]);
}

void Host::loadFailed(stage::Event& e) {
    if (!e.failure || !loader) return;
    // The message stands where the module's page would, below the tabs and the menu button, which
    // stay live.
    showLoadFailure(clip(), *loader, *e.failure, sectionArea(), std::nullopt);
}

void Host::onTabNvagation(stage::Event& e) {
    currentClicked = e.currentTarget;
    // "btnTab3" gives 3; a name without a number leaves the marks and the module as they are.
    const auto number = stage::numberAfter(e.currentTarget->name(), 6);  // after "btnTab"
    if (!number) return;
    const int index = static_cast<int>(*number);
    currentClickedNum = index;
    for (int i = 0; i < TabNum; ++i)
        if (stage::Clip* tab = clip().child("btnTab" + std::to_string(i))) tab->gotoAndStop(1);
    e.currentTarget->gotoAndStop(2);
    loadTab(index);
}

void Host::onReturnToMenu(stage::Event&) {
    const stage::ClipPtr menuClip = myParent.lock();
    if (auto* menu = menuClip ? menuClip->script<U1menu>() : nullptr) menu->returnFromHost();
}

void mainUnitTab_1::setData() {
    TabNum = 5;
    TabtitlePath.clear();
    // The blank entry 0 lets the unit number serve as the index: unit 3's title is at 3.
    unitTitle.assign(1, "");
    unitTitle.insert(unitTitle.end(), course::kUnitTitles.begin(), course::kUnitTitles.end());
}

void mainUnitTab_1::init() {
    // The section paths depend on the unit, so they are built here and not on frame 1.
    TabtitlePath.clear();
    for (std::string_view section : course::kSections) TabtitlePath.push_back(course::unitSectionPath(ii, section));
    if (ii >= 1 && ii < static_cast<int>(unitTitle.size())) {
        if (stage::Clip* title = clip().find("unitText/txt1"); title && title->text())
            title->text()->setText(unitTitle[static_cast<std::size_t>(ii)]);
        if (stage::Clip* number = clip().find("unitText/txt0"); number && number->text())
            number->text()->setText(std::to_string(ii));
    }
    wireTabs();
    start();
}

void Story::setData() {
    TabNum = 5;
    TabtitlePath.clear();
    for (int s = 1; s <= course::kStories; ++s) TabtitlePath.push_back(course::storyPath(s));
}

void Story::init() {
    wireTabs();
    start();
}

// One module and no tabs, so `TabNum` stays 0.
void Song::setData() { TabtitlePath = {std::string(course::kDictionaryBook)}; }

void Song::init() { start(); }

}  // namespace shell
