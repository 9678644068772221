/*
 * Runs a story's pages and one narration player over shared state. Frame 1 plays the opening
 * sound, fills the list of narration files and wires the buttons; the page buttons move counter,
 * which picks the file the next fresh Play loads. When that sound reports Complete, a per-frame
 * tick starts moving the seek handle and the handle begins to answer the mouse. myChannel is null
 * while the handle is held, and lastPosition with pauseNotStop tells Play whether to resume or
 * load anew.
 */
#include "listening/StoryReader.h"

#include <algorithm>

#include "controls/PageTurning.h"
#include "course/ModuleTree.h"
#include "listening/Listening.h"
#include "stage/Stage.h"

namespace listening {

using stage::Event;
using stage::EventType;

const std::vector<StoryRow>& storyRows() {
    static const std::vector<StoryRow> rows = [] {
        std::vector<StoryRow> out;
        for (int n = 1; n <= course::kStories; ++n)
            out.push_back({n, course::storyPath(n), "sounds/story" + std::to_string(n) + "/"});
        return out;
    }();
    return rows;
}

void container_mc_1::onFrame(int frame) {
    if (frame != 1) return;
    clip().stop();
    color = stage::ColorTransform{};
    brightness_ = 0;

    addSoundArray0 = {row_.soundFolder + "add.mp3"};
    mySound0 = stage().loadSound(clip(), addSoundArray0[0]);
    myChannel0 = mySound0->play(0);

    initi();

    lastPosition = 0;
    pauseNotStop = false;
    myChannel = nullptr;  // nothing narrated yet

    soundsArray.clear();
    for (int k = 0; k < kPages; ++k) soundsArray.push_back(row_.soundFolder + "word" + std::to_string(k) + ".mp3");
    // Counts from zero: page 1 gives 0, which picks word0.mp3.
    counter = clip().currentFrame() - 1;

    Main();
}

void container_mc_1::initi() {
    stage::Clip* back = control("back_mc");
    stage::Clip* next = control("next_mc");
    if (back && clip().currentFrame() == 1) turn(back, false);
    if (next) listen(*next, EventType::Click, "nextFun", [this](Event& e) { nextFun(e); });
    if (back) listen(*back, EventType::Click, "backFun", [this](Event& e) { backFun(e); });
}

void container_mc_1::nextFun(Event&) {
    // Before the first Play there is no mySound and so no player state to undo.
    if (mySound) resetPlayer();
    ++counter;
    controls::turnForward(clip(), [this](stage::Clip* button, bool on) { turn(button, on); });
}

void container_mc_1::backFun(Event&) {
    if (mySound) resetPlayer();
    --counter;
    controls::turnBack(clip(), [this](stage::Clip* button, bool on) { turn(button, on); });
}

stage::ColorTransform container_mc_1::set_brightness(double value) {
    brightness_ = value;
    color = stage::ColorTransform::brightness(value);
    return color;
}

double container_mc_1::get_brightness() const { return brightness_; }

void container_mc_1::Main() {
    if (stage::Clip* play = control("play_btn"))
        listen(*play, EventType::Click, "onClickPlay", [this](Event& e) { onClickPlay(e); });
    if (stage::Clip* stop = control("stop_btn"))
        listen(*stop, EventType::Click, "onClickStop", [this](Event& e) { onClickStop(e); });
    if (stage::Clip* pause = control("pause_btn"))
        listen(*pause, EventType::Click, "onClickPause", [this](Event& e) { onClickPause(e); });
    if (clip().onStage()) {
        init();
        return;
    }
    // The seek bar is drawn only once the page is on the stage; the listener removes itself so
    // that a later return to the stage does not run init again through it.
    listen(clip(), EventType::AddedToStage, "init", [this](Event&) {
        unlisten(clip(), EventType::AddedToStage, "init");
        init();
    });
}

void container_mc_1::init() {
    // Each showing of page 1 draws the seek bar anew; the earlier one goes, so that only one
    // handle answers the mouse.
    for (stage::ClipPtr* layer : {&_trackBar, &Rect})
        if (*layer) {
            (*layer)->stopDrag();
            if ((*layer)->parent() == &clip()) clip().removeChild(**layer);
        }

    Rect = stage().makeClip(clip().module());
    Rect->setName("Rect");
    Rect->graphics().beginFill(0xD1E5B1);
    Rect->graphics().drawRoundRect(kTrackLeft, kTrackTop, kTrackWidth, kTrackHeight, 15.0 / 2);
    Rect->graphics().endFill();

    _trackBar = stage().makeClip(clip().module());
    _trackBar->setName("_trackBar");
    _trackBar->graphics().beginFill(0xFFFFFF);
    // The handle is drawn at the track's left edge inside its own clip, so the clip's x is the
    // offset along the track, 0 at the start and 330 at the end. onTick, the drag and endSeek all
    // rely on this.
    _trackBar->graphics().drawRect(kTrackLeft, kHandleTop, kHandleWidth, kHandleHeight);
    _trackBar->graphics().endFill();

    clip().addChild(Rect);
    // Added after the track so that the handle lies on top of it.
    clip().addChild(_trackBar);
}

void container_mc_1::onClickPlay(Event&) {
    stage().stopAllSounds();
    // After a Pause the loaded sound is used again; otherwise the file that counter picks is
    // loaded, which is how a page change reaches the player.
    if (!pauseNotStop || !mySound) {
        // A Pause before anything was loaded leaves nothing to resume: load as a fresh Play does.
        if (counter < 0 || counter >= static_cast<int>(soundsArray.size())) return;
        mySound = stage().loadSound(clip(), soundsArray[static_cast<std::size_t>(counter)]);
        listen(*mySound, EventType::Complete, "onLoaded", [this](Event& e) { onLoaded(e); });
    }
    pauseNotStop = false;
    // lastPosition is the pause point on a resume and 0 after a Stop or a page change.
    myChannel = mySound->play(lastPosition);
    showPlay(false);
}

void container_mc_1::onLoaded(Event&) {
    listen(stage(), EventType::EnterFrame, "onTick", [this](Event& e) { onTick(e); });
    if (_trackBar) {
        listen(*_trackBar, EventType::Press, "onMousedown", [this](Event& e) { onMousedown(e); });
        listen(*_trackBar, EventType::Release, "onMouseup", [this](Event& e) { onMouseup(e); });
    }
}

void container_mc_1::onTick(Event&) {
    // The null channel during a seek keeps the tick from pulling the handle away from the pointer.
    if (!myChannel || !_trackBar) return;
    _trackBar->setHandCursor(true);
    const double length = mySound ? mySound->length() : 0;
    // A narration a quarter played puts the handle at 330 * 0.25 = 82.5; a length of 0 would
    // divide by zero.
    if (length > 0) setHandleX(kTrackWidth * myChannel->position() / length);
}

void container_mc_1::onClickPause(Event&) {
    if (mySound) stage().stopAllSounds();
    // While the handle is held there is no channel; the point recorded at the press stays.
    if (myChannel) {
        lastPosition = myChannel->position();
        myChannel->stop();
    }
    showPlay(true);
    pauseNotStop = true;
}

void container_mc_1::onClickStop(Event&) {
    lastPosition = 0;
    stage().stopAllSounds();
    setHandleX(0);
    unlisten(stage(), EventType::EnterFrame, "onTick");
    showPlay(true);
    // mySound is kept, yet with the flag down the next Play loads again and starts at 0.
    pauseNotStop = false;
}

void container_mc_1::onMousedown(Event& e) {
    auto* handle = e.currentTarget;
    if (!handle) return;
    if (myChannel) {
        // Read before the stop and before the channel is dropped, since the point cannot be asked
        // for afterwards.
        lastPosition = myChannel->position();
        myChannel->stop();
    }
    handle->setHandCursor(true);
    myChannel = nullptr;
    // The zero height leaves only sideways movement, from x 0 to 330.
    handle->startDrag(stage::Rect{0, handle->y(), kTrackWidth, 0});
    // The seek ends at the release wherever it comes, also away from the handle or when the
    // pointer or the focus goes, so the handle never follows a pointer whose button is up.
    listen(stage(), EventType::Release, kSeekEnd, [this](Event&) { endSeek(); });
}

void container_mc_1::onMouseup(Event&) { endSeek(); }

void container_mc_1::endSeek() {
    // One release ends one seek: on the handle it reaches the handle before the stage.
    unlisten(stage(), EventType::Release, kSeekEnd);
    if (!_trackBar) return;
    if (mySound) stage().stopAllSounds();
    _trackBar->setHandCursor(true);
    _trackBar->stopDrag();
    if (!mySound) return;
    // The inverse of onTick's sum: a handle let go at 165 plays from half the length.
    myChannel = mySound->play(mySound->length() * _trackBar->x() / kTrackWidth);
    if (myChannel) lastPosition = myChannel->position();
}

bool container_mc_1::tracking() const { return stage().hasListener(EventType::EnterFrame, "onTick"); }

// Off: takes no clicks and is dimmed. On: takes clicks at its own colours. Never the hand cursor.
void container_mc_1::turn(stage::Clip* button, bool on) {
    if (!button) return;
    button->setMouseEnabled(on);
    // set_brightness also leaves its value in color and brightness_, so these describe the button
    // turned last.
    button->setColorTransform(set_brightness(on ? 0 : controls::kOffBrightness));
}

void container_mc_1::showPlay(bool play) {
    if (stage::Clip* p = control("play_btn")) p->setVisible(play);
    if (stage::Clip* p = control("pause_btn")) p->setVisible(!play);
}

void container_mc_1::resetPlayer() {
    stage().stopAllSounds();
    setHandleX(0);
    unlisten(stage(), EventType::EnterFrame, "onTick");
    showPlay(true);
    // Clearing the flag matters most after a Pause: otherwise Play would resume the old page's
    // sound.
    pauseNotStop = false;
    lastPosition = 0;
}

void container_mc_1::setHandleX(double x) {
    if (_trackBar) _trackBar->setX(x);
}

void registerStoryReaders(stage::ClassRegistry& classes) {
    for (const StoryRow& row : storyRows())
        classes.add(row.modulePath, "container_mc_1", [row] { return std::make_unique<container_mc_1>(row); });
}

}  // namespace listening
