/*
 * Swaps a level's loader for a fresh one and measures the stage in a clip's coordinates, for
 * levels and failure messages alike.
 */
#include "shell/Level.h"

#include "course/Screens.h"
#include "stage/Stage.h"

namespace shell {

void replaceLoader(stage::Clip& level, std::shared_ptr<stage::Loader>& loader) {
    if (loader) {
        loader->unloadAndStop();
        level.removeChild(*loader);
        loader.reset();
    }
    loader = level.stage().makeLoader(level);
    level.addChild(loader);
    loader->setName(std::string(course::kLoaderName));
}

stage::Rect stageArea(const stage::Clip& clip) {
    const auto topLeft = clip.globalToLocal({0, 0});
    const auto bottomRight = clip.globalToLocal({stage::Stage::kWidth, stage::Stage::kHeight});
    // When a corner has no local point, the stage's own size serves as the area.
    if (!topLeft || !bottomRight) return {0, 0, stage::Stage::kWidth, stage::Stage::kHeight};
    return {topLeft->x, topLeft->y, bottomRight->x - topLeft->x, bottomRight->y - topLeft->y};
}

}  // namespace shell
