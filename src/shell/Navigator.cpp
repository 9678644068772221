/*
 * Steps a clip through its frames as pages and keeps its two buttons in line with the page shown.
 * Frame 1 sets up the sounds and listeners; after that each click goes through the shared
 * page-turning helpers, which call back into turn() to switch a button on or off. The form chosen
 * at construction decides which sounds stop or play and whether the hand cursor is used.
 */
#include "shell/Navigator.h"

#include "controls/PageTurning.h"
#include "stage/Stage.h"

namespace shell {

void Navigator::onFrame(int frame) {
    if (frame != 1) return;
    clip().stop();
    color = stage::ColorTransform{};
    if (form_ == NavigatorForm::Review) addSoundArray = {kReviewOpen};
    if (form_ == NavigatorForm::Practice) addSoundArray = {kPracticeOpen, kPracticeNext};
    if (!addSoundArray.empty()) playSound(addSoundArray[0]);
    initi();
}

void Navigator::initi() {
    if (stage::Clip* back = back_mc()) {
        // The first page has nothing before it, so the back button starts in the same off state
        // that turn() gives.
        back->setMouseEnabled(false);
        back->setColorTransform(set_brightness(controls::kOffBrightness));
        back->setHandCursor(false);
        listen(*back, stage::EventType::Click, "backFun", [this](stage::Event& e) { backFun(e); });
    }
    if (stage::Clip* next = next_mc()) {
        if (form_ != NavigatorForm::Book) next->setHandCursor(true);
        listen(*next, stage::EventType::Click, "nextFun", [this](stage::Event& e) { nextFun(e); });
    }
}

void Navigator::nextFun(stage::Event&) {
    if (form_ != NavigatorForm::Book) stage().stopAllSounds();
    if (form_ == NavigatorForm::Practice) playSound(addSoundArray.size() > 1 ? addSoundArray[1] : kPracticeNext);
    // The hand goes on before the page turns, because turn() takes it off a button that gets
    // switched off; the other way round, an inert button would keep it.
    if (form_ == NavigatorForm::Plain || form_ == NavigatorForm::Review)
        for (stage::Clip* b : {next_mc(), back_mc()})
            if (b) b->setHandCursor(true);
    if (form_ == NavigatorForm::Practice)
        if (stage::Clip* back = back_mc()) back->setHandCursor(true);
    controls::turnForward(clip(), [this](stage::Clip* button, bool on) { turn(button, on); });
}

void Navigator::backFun(stage::Event&) {
    controls::turnBack(clip(), [this](stage::Clip* button, bool on) { turn(button, on); });
    // The stop comes after the turn here, so it also ends a sound begun during the turn; nextFun
    // stops first.
    if (form_ != NavigatorForm::Book) stage().stopAllSounds();
    if (form_ == NavigatorForm::Practice) playSound(addSoundArray.empty() ? kPracticeOpen : addSoundArray[0]);
    if (stage::Clip* next = next_mc(); next && form_ != NavigatorForm::Book) next->setHandCursor(true);
}

// On: takes clicks at its own colours. Off: inert and dimmed, without the hand.
void Navigator::turn(stage::Clip* button, bool on) {
    if (!button) return;
    button->setMouseEnabled(on);
    button->setColorTransform(set_brightness(on ? 0 : controls::kOffBrightness));
    // Switching on does not give the hand back, so nextFun and backFun restore it themselves.
    if (!on && form_ != NavigatorForm::Book) button->setHandCursor(false);
}

stage::ColorTransform Navigator::set_brightness(double value) {
    color = stage::ColorTransform::brightness(value);
    return color;
}

void Navigator::playSound(const std::string& path) {
    mySound = stage().loadSound(clip(), path);
    myChannel = mySound->play();
}

void ModuleRoot::onFrame(int frame) {
    if (frame != 1) return;
    container_mc = stage().create(clip(), "Main");
    if (!container_mc) return;
    container_mc->setName("container_mc");
    container_mc->setPosition(0, 0);
    clip().addChildAt(container_mc, 0);
}

}  // namespace shell
