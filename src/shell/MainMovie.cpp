/*
 * Acts on frame 1 only; entering another frame changes nothing.
 */
#include "shell/MainMovie.h"

#include "stage/Stage.h"

namespace shell {

void MainMovie::onFrame(int frame) {
    if (frame != 1) return;
    clip().stop();
    stage().system().setFullScreen(true);
}

}  // namespace shell
