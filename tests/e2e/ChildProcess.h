// A program the end-to-end tests start and end themselves: started with an argument vector (no
// shell), its own environment additions, working folder and log file; ended by its process id,
// and by the kernel should the test itself die.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

class ChildProcess {
public:
    struct Options {
        std::map<std::string, std::string> env;  // added to this process's environment, or replacing entries
        std::vector<std::string> unset;          // names taken out of this process's environment
        std::filesystem::path cwd;               // empty: this process's
        std::filesystem::path log;               // stdout and stderr; empty: /dev/null
        int inheritFd = -1;                      // a descriptor the child keeps, as the same number
    };

    // Throws std::runtime_error when the program cannot be started.
    ChildProcess(const std::vector<std::string>& argv, const Options& options);
    // Ends the child if it still runs: SIGTERM, then SIGKILL after a grace period.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    // Whether it has ended (reaping it if so).
    bool ended();
    // Waits up to `timeout` for the child to end; its wait status, or none if it still runs.
    std::optional<int> wait(std::chrono::milliseconds timeout);
    // Sends `signal`; SIGTERM by default.
    void signal(int sig);
    // The wait status once ended.
    std::optional<int> status() const { return status_; }
    // What the child wrote, for failure messages.
    std::string logText() const;

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
    std::filesystem::path log_;
};

// "exited with status 0", "killed by signal 6": a wait status in words.
std::string describeStatus(int status);

// Runs a program to its end (at most `timeout`), for short helpers; its wait status, or none if it
// had to be killed.
std::optional<int> runToEnd(const std::vector<std::string>& argv, const ChildProcess::Options& options,
                            std::chrono::milliseconds timeout = std::chrono::seconds(20));

}  // namespace e2e
