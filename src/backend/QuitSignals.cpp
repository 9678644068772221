#include "backend/QuitSignals.h"

#include <SDL.h>
#include <pthread.h>

namespace backend {

QuitSignals::QuitSignals() {
    // Writes to a closed pipe then fail with EPIPE, which every writer of reports ignores.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &pipeBefore_);
    sigemptyset(&signals_);
    sigaddset(&signals_, SIGINT);
    sigaddset(&signals_, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals_, &before_);
    // SDL's own handlers would only set a flag that a sleeping loop never looks at.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    watcher_ = std::thread([this] {
        for (;;) {
            int signal = 0;
            if (sigwait(&signals_, &signal) != 0 || stopping_) return;
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    });
}

QuitSignals::~QuitSignals() {
    stopping_ = true;
    pthread_kill(watcher_.native_handle(), SIGTERM);
    watcher_.join();
    pthread_sigmask(SIG_SETMASK, &before_, nullptr);
    sigaction(SIGPIPE, &pipeBefore_, nullptr);
}

}  // namespace backend
