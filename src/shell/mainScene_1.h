// The preloader scene: loads the intro while the percentage loaded shows, then shows the intro
// and hands over to it.
#pragma once

#include <memory>

#include "stage/Loader.h"
#include "stage/Script.h"

namespace shell {

class mainScene_1 final : public stage::Script {
public:
    void onFrame(int frame) override;
    void init();
    void loaderProgress(stage::Event& e);
    void mediaLoaded(stage::Event& e);
    void loadFailed(stage::Event& e);

    stage::ClipPtr loadingTxt;
    stage::ClipPtr preloader;
    std::shared_ptr<stage::Loader> loader;

private:
    // Takes the percentage away and puts the loader on the scene.
    void showLoader();
    // The intro cannot be shown: a message, and the way out of the course.
    void showFailure(const stage::LoadFailure& failure);
};

}  // namespace shell
