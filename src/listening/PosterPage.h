// The poster page of each unit: word-sound buttons, number buttons with their labels and a reading
// button, all on one sound channel, run with its unit's row of the poster table.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "listening/PosterTable.h"
#include "stage/ClipRef.h"
#include "stage/Script.h"
#include "stage/Sound.h"

namespace listening {

class PosterPage : public stage::Script {
public:
    explicit PosterPage(const PosterRow& row) : row_(&row) {}

    void onFrame(int frame) override;
    void init();

    void word_playsound(stage::Event& e);
    void onOutOfword(stage::Event& e);
    void Num_playSound(stage::Event& e);
    void onOutOfnum(stage::Event& e);
    void OUT(stage::Event& e);
    void text_playSound(stage::Event& e);

    const PosterRow& row() const { return *row_; }

    std::vector<std::string> soundArray;
    std::vector<std::string> NumSoundArray;
    std::vector<std::string> textSoundArray;
    std::vector<std::string> addSoundArray;
    double readRestScale = 1;
    bool outWired = true;
    bool releasePlays = true;

    std::shared_ptr<stage::SoundChannel> myChannel;
    std::shared_ptr<stage::Sound> mySound;
    stage::ClipRef currentobj;
    unsigned Num_ = 0;

private:
    void setData();
    // Cuts whatever the page played last and plays `path` from its start on the page's channel.
    void startSound(const std::string& path);
    void resetRead();
    stage::Clip* control(std::string_view prefix, unsigned n) const;

    const PosterRow* row_;
    bool setUp_ = false;
};

}  // namespace listening
