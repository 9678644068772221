/*
 * Waits on frame 1 for a click, then silences other sounds, plays the recording, moves to frame 2
 * and springs the star.
 */
#include "shell/DemoScreen.h"

#include "stage/Sound.h"
#include "stage/Stage.h"

namespace shell {

void DemoScreen::onFrame(int frame) {
    if (frame != 1) return;
    clip().stop();
    if (stage::Clip* button = clip().child("play_btn")) {
        button->setMouseChildren(false);
        button->setHandCursor(true);
        listen(*button, stage::EventType::Click, "onPlay", [this](stage::Event& e) { onPlay(e); });
    }
}

void DemoScreen::onPlay(stage::Event&) {
    stage().stopAllSounds();
    stage().loadSound(clip(), kSound)->play();
    clip().gotoAndStop(2);
    // Looked up after the jump, so a star placed only on frame 2 is found.
    if (stage::Clip* star = clip().child("star_mc"))
        stage().tweens().add(*star, {.scaleX = 1.5, .scaleY = 1.5}, 1.0, "easeOutElastic");
}

void registerDemo(stage::ClassRegistry& classes) { classes.add<DemoScreen>(DemoScreen::kModule, "DemoScreen"); }

}  // namespace shell
