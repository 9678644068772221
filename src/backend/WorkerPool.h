// Threads that wait for a frame and then take tiles to draw until none is left; the calling
// thread draws tiles too.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

namespace backend {

class WorkerPool {
public:
    explicit WorkerPool(unsigned count) {
        for (unsigned i = 0; i < count; ++i) threads_.emplace_back([this](std::stop_token stop) { loop(stop); });
    }
    unsigned size() const { return static_cast<unsigned>(threads_.size()); }

    // Runs task(i) for every i in [0, n) and returns when all have run.
    void run(int n, const std::function<void(int)>& task) {
        std::unique_lock lock(mutex_);
        task_ = &task;
        jobs_ = n;
        next_ = 0;
        finished_ = 0;
        ++generation_;
        wake_.notify_all();
        work(lock);
        done_.wait(lock, [&] { return finished_ == jobs_; });
        task_ = nullptr;
    }

private:
    void loop(const std::stop_token& stop) {
        std::unique_lock lock(mutex_);
        std::uint64_t seen = generation_;
        while (wake_.wait(lock, stop, [&] { return generation_ != seen; })) {
            seen = generation_;
            work(lock);
        }
    }
    void work(std::unique_lock<std::mutex>& lock) {
        while (task_ && next_ < jobs_) {
            const int job = next_++;
            const auto* task = task_;
            lock.unlock();
            (*task)(job);
            lock.lock();
            if (++finished_ == jobs_) done_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::condition_variable_any done_;
    const std::function<void(int)>* task_ = nullptr;
    int jobs_ = 0, next_ = 0, finished_ = 0;
    std::uint64_t generation_ = 0;
    std::vector<std::jthread> threads_;  // last, so the threads stop and join before the rest goes
};

}  // namespace backend
