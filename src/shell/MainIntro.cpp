/*
 * Runs the intro as two frames of one clip. Frame 1 hides the title and start button, attaches the
 * click listeners and starts a chain in which each step schedules the next. A click on the start
 * button attaches the loader's listeners and moves to frame 2, which starts the menu loading. The
 * outcome comes back as an event: a loaded menu is handed control, while a failed or refused one
 * puts a panel with an exit button into the same loader.
 */
#include "shell/MainIntro.h"

#include "course/ModuleTree.h"
#include "course/Screens.h"
#include "shell/LoadFailurePanel.h"
#include "stage/Stage.h"

namespace shell {

void MainIntro::onFrame(int frame) {
    if (frame == 2) {
        clip().stop();
        if (loader) loader->load(std::string(course::kMenuModule));
        return;
    }
    if (frame != 1) return;
    clip().stop();
    intro_image = clip().child("intro_image");
    introTitle = clip().child("introTitle");
    skip_btn = clip().child("skip_btn");
    countact_mc = clip().child("countact_mc");
    // Only these two are scaled to nothing here; the picture and the links tween from whatever
    // scale and alpha they already have.
    if (stage::Clip* title = introTitle.get()) title->setScaleY(0);
    if (stage::Clip* skip = skip_btn.get()) skip->setScale(0);
    init();
}

void MainIntro::init() {
    if (stage::Clip* contact = countact_mc.get()) {
        if (stage::Clip* web = contact->child("website_mc")) {
            listen(*web, stage::EventType::Click, "gotoWeb", [this](stage::Event& e) { gotoWeb(e); });
            web->makeButton();
        }
        if (stage::Clip* about = contact->child("aboutus_mc")) {
            listen(*about, stage::EventType::Click, "gotoAbout", [this](stage::Event& e) { gotoAbout(e); });
            about->makeButton();
        }
    }
    if (stage::Clip* skip = skip_btn.get()) {
        listen(*skip, stage::EventType::Click, "onSkipClicked", [this](stage::Event& e) { onSkipClicked(e); });
        skip->makeButton();
    }
    img_();
    replaceLoader(clip(), loader);
}

// Steps start on timers, not when the previous tween ends: title at 0.3 seconds, button at 0.3 +
// 1.3 = 1.6, links at 1.6 + 1.3 = 2.9. If a placed clip is gone, only its own tween is skipped and
// the chain goes on.
void MainIntro::img_() {
    if (stage::Clip* image = intro_image.get())
        stage().tweens().add(*image, {.scaleY = 1.0}, 1.5, "easeOutElastic", {.overshoot = 5000.0});
    stage().tweens().delayedCall(clip(), kTitleDelay, [this] { title_(); });
}

void MainIntro::title_() {
    if (stage::Clip* title = introTitle.get()) stage().tweens().add(*title, {.scaleY = 1.0}, 1.4, "easeOutElastic");
    stage().tweens().delayedCall(clip(), kStepDelay, [this] { btn_(); });
}

void MainIntro::btn_() {
    if (stage::Clip* skip = skip_btn.get())
        stage().tweens().add(*skip, {.scaleX = 1.0, .scaleY = 1.0}, 1.5, "easeOutElastic");
    stage().tweens().delayedCall(clip(), kStepDelay, [this] { countact_(); });
}

void MainIntro::countact_() {
    if (stage::Clip* contact = countact_mc.get()) stage().tweens().add(*contact, {.alpha = 1.0}, 2, "easeIN");
}

void MainIntro::onSkipClicked(stage::Event&) {
    // The listeners go on before the frame change, because frame 2 starts the load whose outcome
    // they receive.
    if (loader) {
        listen(*loader, stage::EventType::Complete, "mediaLoaded", [this](stage::Event& e) { mediaLoaded(e); });
        listen(*loader, stage::EventType::LoadFailed, "loadFailed", [this](stage::Event& e) { loadFailed(e); });
    }
    clip().gotoAndStop(2);
}

void MainIntro::mediaLoaded(stage::Event&) {
    stage::Clip* root = loader ? loader->content() : nullptr;
    // As an argument, refuseContent finishes first, so the menu is unloaded before the panel goes
    // into that loader.
    if (root && !handOver(root->child(course::kMenuName))) showFailure(refuseContent(*loader, course::kMenuName));
}

void MainIntro::loadFailed(stage::Event& e) {
    if (e.failure) showFailure(*e.failure);
}

void MainIntro::showFailure(const stage::LoadFailure& failure) {
    if (!loader) return;
    showLoadFailure(clip(), *loader, failure, stageArea(*loader),
                    PanelButton{"Exit", [this] { stage().system().quit(); }});
}

void MainIntro::gotoWeb(stage::Event&) {
    URL_ = std::string(course::kPublisherWebsite);
    URLReq = URL_;
    stage().system().openLink(URLReq, "_blank");
}

void MainIntro::gotoAbout(stage::Event&) { stage().system().openLink(std::string(course::kPublisherMail), ""); }

}  // namespace shell
