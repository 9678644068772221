/*
 * Loads the intro into a loader kept off the scene while progress events drive the indicator and
 * the percentage text. Completion or failure goes through showLoader, which removes the indicator
 * and puts the loader on the scene. The intro then takes over, or a panel with an exit button
 * appears in the loader.
 */
#include "shell/mainScene_1.h"

#include <cmath>
#include <cstdint>

#include "course/ModuleTree.h"
#include "course/Screens.h"
#include "shell/Level.h"
#include "shell/LoadFailurePanel.h"
#include "stage/Stage.h"

namespace shell {

namespace {
// Returns an owning pointer, so the clip stays valid for as long as the scene holds it; a missing
// child gives null.
stage::ClipPtr childPtr(stage::Clip& parent, std::string_view name) {
    stage::Clip* c = parent.child(name);
    return c ? c->shared_from_this() : nullptr;
}
}  // namespace

void mainScene_1::onFrame(int frame) {
    if (frame != 1) return;
    clip().stop();
    loadingTxt = childPtr(clip(), "loadingTxt");
    preloader = childPtr(clip(), "preloader");
    init();
}

void mainScene_1::init() {
    // Not yet a child: the intro stays hidden while it loads.
    loader = stage().makeLoader(clip());
    // All three listeners go on before load is called, so none of its events can come too early
    // for them.
    listen(*loader, stage::EventType::Progress, "loaderProgress", [this](stage::Event& e) { loaderProgress(e); });
    listen(*loader, stage::EventType::Complete, "mediaLoaded", [this](stage::Event& e) { mediaLoaded(e); });
    listen(*loader, stage::EventType::LoadFailed, "loadFailed", [this](stage::Event& e) { loadFailed(e); });
    loader->load(std::string(course::kIntroModule));
}

void mainScene_1::loaderProgress(stage::Event& e) {
    // An unknown total of 0 counts as 0 percent and avoids a division by zero. Rounding down keeps
    // 100 for the complete file: 2047 of 2048 bytes shows 99%.
    const double ratio = e.bytesTotal == 0 ? 0 : static_cast<double>(e.bytesLoaded) / static_cast<double>(e.bytesTotal);
    const auto percent = static_cast<std::int32_t>(std::floor(ratio * 100));
    // Frames run from 1: a percent of 0 shows the indicator's first frame.
    if (preloader) preloader->gotoAndStop(percent);
    if (loadingTxt && loadingTxt->text()) loadingTxt->text()->setText(std::to_string(percent) + "%");
}

void mainScene_1::showLoader() {
    // A refused intro comes through here twice, from mediaLoaded and then showFailure. The
    // pointers reset below keep the second pass from removing the clips again.
    unlisten(*loader, stage::EventType::Progress, "loaderProgress");
    if (loadingTxt) clip().removeChild(*loadingTxt);
    if (preloader) clip().removeChild(*preloader);
    loadingTxt.reset();
    preloader.reset();
    clip().addChild(loader);
    loader->setName(std::string(course::kLoaderName));
}

void mainScene_1::mediaLoaded(stage::Event&) {
    showLoader();
    stage::Clip* root = loader->content();
    if (root && !handOver(root->child(course::kIntroName))) showFailure(refuseContent(*loader, course::kIntroName));
}

void mainScene_1::loadFailed(stage::Event& e) {
    if (e.failure) showFailure(*e.failure);
}

void mainScene_1::showFailure(const stage::LoadFailure& failure) {
    showLoader();
    showLoadFailure(clip(), *loader, failure, stageArea(*loader),
                    PanelButton{"Exit", [this] { stage().system().quit(); }});
}

}  // namespace shell
