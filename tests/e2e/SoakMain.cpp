// The real program under random X input for as long as asked:
//   e2e_soak SECONDS [SEED]
// starts english-course (the sanitizer build) under Xvfb and, until the time is up, clicks,
// presses, releases, drags and types at random points of the stage, sampling the program's
// resident memory and open files every second. Fails (status 1) on a crash, a sanitizer report,
// an unclean end, or memory or open files that keep growing. The menu's Exit button is left
// alone, so that one run of the program lasts the whole time; the end-to-end test covers Exit.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "e2e/CourseProgram.h"
#include "e2e/Letterbox.h"
#include "e2e/VirtualScreen.h"
#include "e2e/XInput.h"
#include "support/CourseDriver.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1920, kHeight = 1080;

struct Sample {
    double seconds = 0;
    long rssKiB = 0;
    long files = 0;
};

std::optional<Sample> sample(pid_t pid, double seconds) {
    Sample s;
    s.seconds = seconds;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) s.rssKiB = std::stol(line.substr(6));
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        ++s.files;
    if (!s.rssKiB) return std::nullopt;
    return s;
}

// The Exit button's area on the screen, a little widened, from the menu as the course draws it.
e2e::PixelRect exitArea(const e2e::Letterbox& box) {
    support::CourseDriver course;
    if (!course.openMenu()) throw std::runtime_error("the headless course shows no menu");
    const auto bounds = course.menuButton(support::kExitButton).bounds(course.h.stage());
    if (!bounds) throw std::runtime_error("the Exit button has no artwork");
    const e2e::PixelRect r = box.toScreen(*bounds);
    return {r.x - 8, r.y - 8, r.width + 16, r.height + 16};
}

bool inside(const e2e::PixelRect& r, e2e::PixelPoint p) {
    return p.x >= r.x && p.y >= r.y && p.x < r.x + r.width && p.y < r.y + r.height;
}

class RandomHand {
public:
    RandomHand(e2e::XInput& input, const e2e::Letterbox& box, e2e::PixelRect avoid, std::uint32_t seed)
        : input_(input), box_(box), avoid_(avoid), rng_(seed) {}

    void act() {
        const int kind = std::uniform_int_distribution<int>(0, 99)(rng_);
        if (kind < 45) {
            input_.click(point());
        } else if (kind < 55) {
            input_.press(point());
        } else if (kind < 65) {
            input_.release(point());
        } else if (kind < 85) {
            std::vector<e2e::PixelPoint> path{point()};
            const e2e::PixelPoint to = point();
            const int steps = std::uniform_int_distribution<int>(2, 8)(rng_);
            for (int i = 1; i <= steps; ++i)
                path.push_back(
                    {path[0].x + (to.x - path[0].x) * i / steps, path[0].y + (to.y - path[0].y) * i / steps});
            input_.drag(path);
        } else if (kind < 95) {
            const int k = std::uniform_int_distribution<int>(0, 26)(rng_);
            input_.key(k == 26 ? "BackSpace" : std::string(1, static_cast<char>('a' + k)));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 300)(rng_)));
    }

private:
    // A point of the stage outside the avoided area; a drag may still pass over it, but a
    // release on Exit never clicks it, as the press was elsewhere.
    e2e::PixelPoint point() {
        for (;;) {
            const e2e::PixelPoint p{box_.left + std::uniform_int_distribution<int>(0, box_.width - 1)(rng_),
                                    box_.top + std::uniform_int_distribution<int>(0, box_.height - 1)(rng_)};
            if (!inside(avoid_, p)) return p;
        }
    }

    e2e::XInput& input_;
    const e2e::Letterbox& box_;
    e2e::PixelRect avoid_;
    std::mt19937 rng_;
};

// Fails when the later half of the run needs clearly more than the earlier half did, after a
// warm-up in which every kind of screen has been seen a few times.
bool keepsLevel(const std::vector<Sample>& samples, std::string& why) {
    if (samples.size() < 60) return true;  // too short a run to tell growth from warm-up
    const std::size_t warm = samples.size() / 5, half = warm + (samples.size() - warm) / 2;
    auto maxOf = [&](std::size_t from, std::size_t to, long Sample::*field) {
        long m = 0;
        for (std::size_t i = from; i < to; ++i) m = std::max(m, samples[i].*field);
        return m;
    };
    const long rss1 = maxOf(warm, half, &Sample::rssKiB), rss2 = maxOf(half, samples.size(), &Sample::rssKiB);
    const long files1 = maxOf(warm, half, &Sample::files), files2 = maxOf(half, samples.size(), &Sample::files);
    if (rss2 > rss1 + rss1 / 5 + 20 * 1024)
        why =
            "memory grows: peak " + std::to_string(rss1 / 1024) + " MiB, later " + std::to_string(rss2 / 1024) + " MiB";
    else if (files2 > files1 + 8)
        why = "open files grow: " + std::to_string(files1) + ", later " + std::to_string(files2);
    return why.empty();
}

int soak(double seconds, std::uint32_t seed) {
    e2e::VirtualScreen screen(kWidth, kHeight);
    const e2e::Letterbox box(kWidth, kHeight);
    e2e::XInput input(screen.display());
    RandomHand hand(input, box, exitArea(box), seed);

    const auto folder = std::filesystem::temp_directory_path() / ("course-soak-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    // A small quarantine keeps the sanitizer's own hold on freed memory from looking like growth.
    std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
    asan += std::string(asan.empty() ? "" : ":") + "quarantine_size_mb=16";
    // Random clicks reach the intro's links: an opener of our own takes them instead of a browser.
    std::filesystem::create_directories(folder / "bin");
    std::ofstream(folder / "bin" / "xdg-open") << "#!/bin/sh\nexit 0\n";
    std::filesystem::permissions(folder / "bin" / "xdg-open", std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    auto program = e2e::startCourse(
        screen.display(), folder / "sound.raw", folder / "program.log",
        {{"ASAN_OPTIONS", asan}, {"PATH", (folder / "bin").string() + ":" + (path ? path : "/usr/bin:/bin")}});

    const auto start = Clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    std::vector<Sample> samples;
    double nextSample = 0;
    long actions = 0;
    std::string failure;
    while (elapsed() < seconds) {
        if (program->ended()) {
            failure = "the program ended by itself: " + e2e::describeStatus(*program->status());
            break;
        }
        if (elapsed() >= nextSample) {
            if (const auto s = sample(program->pid(), elapsed())) samples.push_back(*s);
            nextSample += 1;
        }
        try {
            hand.act();
            ++actions;
        } catch (const std::exception& e) {
            // xdotool may fail while the window changes; only the program's own failures count.
            std::cerr << "e2e_soak: " << e.what() << "\n";
        }
    }
    if (failure.empty()) {
        program->signal(SIGTERM);
        const auto status = program->wait(std::chrono::seconds(60));
        if (!status)
            failure = "the program did not end within 60 s of SIGTERM";
        else if (!WIFEXITED(*status) || WEXITSTATUS(*status) != 0)
            failure = "the program " + e2e::describeStatus(*status) + " at the end";
    }
    const std::string log = program->logText();
    if (failure.empty() && e2e::holdsSanitizerReport(log)) failure = "a sanitizer report";
    if (failure.empty()) keepsLevel(samples, failure);

    long peak = 0, files = 0;
    for (const Sample& s : samples) peak = std::max(peak, s.rssKiB), files = std::max(files, s.files);
    std::cout << "e2e_soak: " << elapsed() << " s, " << actions << " random actions, seed " << seed << ", "
              << samples.size() << " samples, peak " << peak / 1024 << " MiB resident, at most " << files
              << " open files\n";
    if (!failure.empty()) {
        std::cout << "e2e_soak: FAILED: " << failure << "\n" << log << "\nfiles kept in " << folder << "\n";
        return 1;
    }
    std::filesystem::remove_all(folder);
    std::cout << "e2e_soak: passed\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3 || std::atof(argv[1]) <= 0) {
        std::cerr << "usage: e2e_soak SECONDS [SEED]   (run in the application folder)\n";
        return 2;
    }
    const auto seed =
        static_cast<std::uint32_t>(argc == 3 ? std::strtoul(argv[2], nullptr, 10) : std::random_device{}());
    try {
        return soak(std::atof(argv[1]), seed);
    } catch (const std::exception& e) {
        std::cerr << "e2e_soak: " << e.what() << "\n";
        return 1;
    }
}
