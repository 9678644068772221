/*
 * Each accepted link starts a child process, whose pid and address stay in children_ until it is
 * collected. openLink adds entries, reap drops them without blocking, and the destructor blocks on
 * those left. Full-screen requests just go to the callback, if one was given.
 */
#include "backend/DesktopSystem.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>

extern char** environ;

namespace backend {

bool isOpenableLink(std::string_view url) {
    auto startsWithNoCase = [&](std::string_view prefix) {
        return url.size() > prefix.size() && std::equal(prefix.begin(), prefix.end(), url.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
               });
    };
    if (!startsWithNoCase("http://") && !startsWithNoCase("https://") && !startsWithNoCase("mailto:")) return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass, so UTF-8 text is accepted.
        return u <= 0x20 || u == 0x7f;
    });
}

DesktopSystem::DesktopSystem(std::function<void(bool)> fullScreen, std::string opener)
    : fullScreen_(std::move(fullScreen)), opener_(std::move(opener)) {}

DesktopSystem::~DesktopSystem() {
    // Openers hand the link to the browser and end; wait for those still starting.
    for (const Opener& o : children_) waitpid(o.pid, nullptr, 0);
}

void DesktopSystem::setFullScreen(bool on) {
    if (fullScreen_) fullScreen_(on);
}

void DesktopSystem::openLink(const std::string& url, const std::string&) {
    // Finished openers go first, or their entries would block reopening the same link.
    reap();
    if (!isOpenableLink(url)) return;
    if (std::any_of(children_.begin(), children_.end(), [&](const Opener& o) { return o.url == url; })) return;
    std::string program = opener_;
    std::string link = url;
    char* argv[] = {program.data(), link.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) == 0) children_.push_back({pid, url});
}

void DesktopSystem::reap() {
    // waitpid gives 0 while the child runs; its pid or -1 drops the entry.
    std::erase_if(children_, [](const Opener& o) { return waitpid(o.pid, nullptr, WNOHANG) != 0; });
}

}  // namespace backend
