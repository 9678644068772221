/*
 * Starts a program by fork and exec, follows it by its process id and makes sure it is gone when
 * its owner is destroyed. The constructor prepares arguments, environment and log before forking.
 * Afterwards waiting, signalling and destruction all go through ended(), which reaps the child and
 * keeps its wait status in status_. The helpers at the end put such a status in words and run a
 * short program under a time limit.
 */
#include "e2e/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace e2e {

namespace {

// Names in `add` are dropped from the inherited entries first, so none appears twice; a name in
// both `add` and `unset` is still set.
std::vector<std::string> environmentWith(const std::map<std::string, std::string>& add,
                                         const std::vector<std::string>& unset) {
    std::vector<std::string> out;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        if (!add.contains(name) && std::find(unset.begin(), unset.end(), name) == unset.end()) out.push_back(entry);
    }
    for (const auto& [name, value] : add) out.push_back(name + "=" + value);
    return out;
}

// The pointers borrow the strings' storage, so `strings` must outlive them unchanged; exec needs
// the closing null.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (auto& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const Options& options) : log_(options.log) {
    if (argv.empty()) throw std::invalid_argument("ChildProcess: no program");
    std::vector<std::string> args = argv, env = environmentWith(options.env, options.unset);
    auto argp = pointers(args), envp = pointers(env);
    const std::string logPath = options.log.empty() ? "/dev/null" : options.log.string();
    const std::string cwd = options.cwd.string();
    // Opened before the fork: between fork and exec only async-signal-safe calls are made.
    const int devNull = open("/dev/null", O_RDONLY | O_CLOEXEC);
    // Append mode keeps what an earlier child wrote to the same log.
    const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        // The child goes with the test, however the test ends (a timeout's SIGKILL included).
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Had the parent died before prctl, no death signal would ever come; a changed parent id
        // reveals that.
        if (getppid() != parent) _exit(127);
        if (devNull >= 0) dup2(devNull, STDIN_FILENO);
        if (log >= 0) {
            dup2(log, STDOUT_FILENO);
            dup2(log, STDERR_FILENO);
        }
        // dup2 onto the same number would keep close-on-exec.
        if (options.inheritFd >= 0) fcntl(options.inheritFd, F_SETFD, 0);
        if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(127);
        execvpe(argp[0], argp.data(), envp.data());
        // A failed exec shows up as exit status 127, not as an exception.
        _exit(127);
    }
    // Saved at once, since close may overwrite errno.
    const int forkError = errno;
    if (devNull >= 0) close(devNull);
    if (log >= 0) close(log);
    if (pid_ < 0) throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(forkError));
}

ChildProcess::~ChildProcess() {
    if (ended()) return;
    signal(SIGTERM);
    if (!wait(std::chrono::seconds(10))) {
        signal(SIGKILL);
        wait(std::chrono::seconds(10));
    }
}

bool ChildProcess::ended() {
    // Once reaped, the id may belong to another process, so it is not waited for again.
    if (status_) return true;
    int st = 0;
    if (waitpid(pid_, &st, WNOHANG) == pid_) status_ = st;
    return status_.has_value();
}

std::optional<int> ChildProcess::wait(std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (!ended()) {
        if (std::chrono::steady_clock::now() >= until) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return status_;
}

void ChildProcess::signal(int sig) {
    // Until reaped, even a dead child keeps its id, so the signal cannot reach a stranger.
    if (!ended()) ::kill(pid_, sig);
}

std::string ChildProcess::logText() const {
    if (log_.empty()) return {};
    std::ifstream in(log_);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string describeStatus(int status) {
    // For example, 256 gives "exited with status 1" and 9 gives "killed by signal 9".
    if (WIFEXITED(status)) return "exited with status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
    return "ended with wait status " + std::to_string(status);
}

std::optional<int> runToEnd(const std::vector<std::string>& argv, const ChildProcess::Options& options,
                            std::chrono::milliseconds timeout) {
    ChildProcess child(argv, options);
    // On a timeout the result is already none when the destructor ends the child, which can add to
    // the time taken.
    return child.wait(timeout);
}

}  // namespace e2e
