// The hosts below the unit menu: the unit tab bar, the story tab bar and the dictionary host.
// Each shows one module at a time through its own loader and returns to the menu on its return
// button; the tab bars switch modules with their tabs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "shell/Level.h"
#include "stage/ClipRef.h"
#include "stage/Loader.h"

namespace shell {

class Host : public Level {
public:
    void onFrame(int frame) override;
    void onTabNvagation(stage::Event& e);
    void onReturnToMenu(stage::Event& e);
    void loadFailed(stage::Event& e);

    int TabNum = 0;
    int ii = 1;
    std::vector<std::string> TabtitlePath;
    stage::ClipRef currentClicked;
    int currentClickedNum = 0;
    std::shared_ptr<stage::Loader> loader;
    stage::ClipRef myParent;

protected:
    // The host's own data, set by its first-frame script.
    virtual void setData() = 0;
    // Wires the tabs and marks tab 0.
    void wireTabs();
    // Finds the menu, loads the first module and wires the return button.
    void start();

private:
    void loadTab(int index);
    // The tabs and the menu button.
    std::vector<stage::Clip*> controls() const;
    // Where the module shown stands and takes the mouse, in the loader's coordinates.
    stage::Rect sectionArea() const;
};

// The unit tab bar: the unit's number and title, and its five sections.
class mainUnitTab_1 final : public Host {
public:
    void init() override;
    std::vector<std::string> unitTitle;

protected:
    void setData() override;
};

// The story tab bar: the five stories.
class Story final : public Host {
public:
    void init() override;

protected:
    void setData() override;
};

// The dictionary host: the dictionary book.
class Song final : public Host {
public:
    void init() override;

protected:
    void setData() override;
};

}  // namespace shell
