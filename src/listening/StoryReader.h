// The story reader: pages through a narrated picture story with its own back and next buttons,
// plays the story's opening sound on page 1, and carries a Play / Pause / Stop player with a seek
// bar for the narration of the page on show.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "stage/Color.h"
#include "stage/Script.h"
#include "stage/Sound.h"

namespace listening {

// What one story's reader differs by: its module and the folder of its recordings.
struct StoryRow {
    int story;
    std::string modulePath;
    std::string soundFolder;  // relative to the module's folder, ends with "/"
};

// One row per story, 1 to 5.
const std::vector<StoryRow>& storyRows();

class container_mc_1 final : public stage::Script {
public:
    static constexpr int kPages = 8;
    static constexpr double kTrackLeft = 398, kTrackTop = 645, kTrackWidth = 330, kTrackHeight = 25;
    static constexpr double kHandleTop = 643, kHandleWidth = 10, kHandleHeight = 28;

    explicit container_mc_1(const StoryRow& row) : row_(row) {}

    void onFrame(int frame) override;
    void initi();
    void nextFun(stage::Event& e);
    void backFun(stage::Event& e);
    stage::ColorTransform set_brightness(double value);
    double get_brightness() const;
    void Main();
    void init();
    void onClickPlay(stage::Event& e);
    void onClickPause(stage::Event& e);
    void onClickStop(stage::Event& e);
    void onLoaded(stage::Event& e);
    void onTick(stage::Event& e);
    void onMousedown(stage::Event& e);
    void onMouseup(stage::Event& e);

    // Whether the per-frame tracking of the narration runs.
    bool tracking() const;

    stage::ColorTransform color;
    std::vector<std::string> addSoundArray0;
    std::shared_ptr<stage::Sound> mySound0;
    std::shared_ptr<stage::SoundChannel> myChannel0;
    std::vector<std::string> soundsArray;
    int counter = 0;
    double lastPosition = 0;
    bool pauseNotStop = false;
    std::shared_ptr<stage::SoundChannel> myChannel;
    std::shared_ptr<stage::Sound> mySound;
    stage::ClipPtr Rect;
    stage::ClipPtr _trackBar;

private:
    stage::Clip* control(const char* name) const { return clip().child(name); }
    void turn(stage::Clip* button, bool on);
    void showPlay(bool play);
    // The common first step of a page change once a narration exists.
    void resetPlayer();
    void setHandleX(double x);
    // The seek release's steps: the drag ended, the narration played from the handle's point.
    void endSeek();

    // The stage's release listener while the handle is held.
    static constexpr const char* kSeekEnd = "endSeek";

    StoryRow row_;
    double brightness_ = 0;
};

}  // namespace listening
