// SIGINT and SIGTERM as a quit request that the loop hears even while it sleeps waiting for input:
// the signals are blocked in the program's threads and one thread waits for them and posts SDL's
// quit event, which wakes the waiting loop. SIGPIPE, on the other hand, never ends the course: a
// standard error whose reader went away (`english-course 2>&1 | head`) only loses what is written.
#pragma once

#include <signal.h>

#include <atomic>
#include <thread>

namespace backend {

class QuitSignals {
public:
    // Blocks the signals in the calling thread and in every thread it starts from now on, so make
    // this before anything that starts threads.
    QuitSignals();
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

private:
    sigset_t signals_{};
    sigset_t before_{};
    struct sigaction pipeBefore_ {};
    std::atomic<bool> stopping_{false};
    std::thread watcher_;
};

}  // namespace backend
