// The intro screen: springs its picture, title and start button into view in a chain of tweens,
// fades in the publisher's links, and loads the unit menu when the start button is clicked.
#pragma once

#include <memory>
#include <string>

#include "shell/Level.h"
#include "stage/ClipRef.h"
#include "stage/Loader.h"

namespace shell {

class MainIntro final : public Level {
public:
    // When `img_` schedules `title_`: once, this long after the picture starts.
    static constexpr double kTitleDelay = 0.3;
    // Between the starts of the later steps.
    static constexpr double kStepDelay = 1.3;

    void onFrame(int frame) override;
    void init() override;
    void onSkipClicked(stage::Event& e);
    void gotoWeb(stage::Event& e);
    void gotoAbout(stage::Event& e);
    void mediaLoaded(stage::Event& e);
    void img_();
    void title_();
    void btn_();
    void countact_();

    // Placed clips: a frame change may take them away while the intro's tweens are still due.
    stage::ClipRef intro_image;
    stage::ClipRef introTitle;
    stage::ClipRef skip_btn;
    stage::ClipRef countact_mc;
    std::shared_ptr<stage::Loader> loader;
    std::string URL_;
    std::string URLReq;
};

}  // namespace shell
