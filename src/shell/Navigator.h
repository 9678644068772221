// The page navigator: its frames are a module's pages, stepped by `next_mc` and `back_mc`, which
// are dimmed and inert at the ends. Its forms differ only in the sounds of a page change.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "shell/NavigatorSounds.h"
#include "stage/Color.h"
#include "stage/Script.h"
#include "stage/Sound.h"

namespace shell {

enum class NavigatorForm {
    Plain,     // activities and workbook: every page change stops all sounds
    Review,    // plays "add2" when the module opens
    Practice,  // plays "add1-a" when it opens and on every step back, "add1-b" on every step forward
    Book,      // the dictionary book: no sounds, never the hand cursor
};

class Navigator : public stage::Script {
public:
    explicit Navigator(NavigatorForm form) : form_(form) {}

    void onFrame(int frame) override;
    void initi();
    void nextFun(stage::Event& e);
    void backFun(stage::Event& e);
    stage::ColorTransform set_brightness(double value);

    NavigatorForm form() const { return form_; }

    stage::ColorTransform color;
    std::vector<std::string> addSoundArray;
    std::shared_ptr<stage::Sound> mySound;
    std::shared_ptr<stage::SoundChannel> myChannel;

private:
    stage::Clip* next_mc() const { return clip().child("next_mc"); }
    stage::Clip* back_mc() const { return clip().child("back_mc"); }
    void turn(stage::Clip* button, bool on);
    void playSound(const std::string& path);

    NavigatorForm form_;
};

// The navigator of a section module.
class Main final : public Navigator {
public:
    explicit Main(NavigatorForm form) : Navigator(form) {}
};

// The dictionary book's navigator.
class container_mc_1 final : public Navigator {
public:
    container_mc_1() : Navigator(NavigatorForm::Book) {}
};

// The root of a section module: makes the module's navigator beneath its own artwork.
class ModuleRoot final : public stage::Script {
public:
    void onFrame(int frame) override;
    stage::ClipPtr container_mc;
};

}  // namespace shell
