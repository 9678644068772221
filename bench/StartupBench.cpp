// Start-up of the course in fresh processes, as the program does it: process start to the first drawn
// frame of the main movie, against a bare SDL2 window started the same way; then idle draws and CPU,
// the hand-over of a frame to the screen, peak memory with a unit open and after visiting every
// module once. Needs an X server (xvfb-run); sound goes to SDL's dummy driver unless
// SDL_AUDIODRIVER names another.
#include <SDL.h>
#include <cairo.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "CourseWalk.h"
#include "app/CoursePages.h"
#include "backend/Course.h"
#include "course/ModuleTree.h"
#include "stage/Loader.h"

extern char** environ;

namespace {

constexpr int kRuns = 10;
constexpr int kFrames = 30;         // forced frames timed per run
constexpr double kIdleSeconds = 1;  // how long an unchanged page is watched for draws
constexpr double kPlaySeconds = 4;  // the practice page's opening recording and the intro's tweens beneath, played out

using bench::kHost;
using bench::kIntro;
using bench::kMenu;
using bench::kShown;
using bench::nowMs;
using bench::stepAwake;

// The peak resident memory of this process so far, in MiB; 0 if unknown.
double peakMiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// Mean time of `frames` calls of `draw`, in milliseconds.
template <class F>
double meanMs(int frames, F draw) {
    const double start = nowMs();
    for (int i = 0; i < frames; ++i) draw();
    return (nowMs() - start) / frames;
}

// One start-up, in this process: prints "name=value" figures on one line.
// Process CPU time so far, every thread's, in milliseconds.
double cpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

// From unit 3's practice page, every module once: each of the menu's hosts (its Exit button
// aside) and every tab of it, each shown until its opening sound had a moment to start.
template <class Click>
bool visitEveryModule(backend::Course& course, Click& clickWhenReady) {
    stage::Clip* root = course.stage().childAt(0);
    auto runFor = [&](double ms) {
        const double until = nowMs() + ms;
        while (nowMs() < until) stepAwake(course);
    };
    auto shows = [&] {
        const auto* loader = dynamic_cast<const stage::Loader*>(root->find(kShown));
        const double until = nowMs() + 8000;
        while (nowMs() < until && !(loader && loader->content())) {
            stepAwake(course);
            loader = dynamic_cast<const stage::Loader*>(root->find(kShown));
        }
        runFor(300);
        return loader && loader->content();
    };
    if (!clickWhenReady(kHost + "/returnBtn")) return false;
    // The units, the stories and the dictionary; the last button leaves.
    for (int button = 0; button < course::kUnits + 2; ++button) {
        if (!clickWhenReady(kMenu + "/btnUnit" + std::to_string(button)) || !shows()) return false;
        for (int tab = 1; root->find(kHost + "/btnTab" + std::to_string(tab)); ++tab)
            if (!clickWhenReady(kHost + "/btnTab" + std::to_string(tab)) || !shows()) return false;
        if (!clickWhenReady(kHost + "/returnBtn")) return false;
        runFor(200);
    }
    return true;
}

// A bare SDL2 window made the way the course makes its own, filled and shown once: what start-up
// to a first frame costs before any of the course's own work.
int bareChild(double launchedMs) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 1;
    SDL_DisplayMode desktop{};
    int w = 1024, h = 768;
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) w = desktop.w, h = desktop.h;
    SDL_Window* window = SDL_CreateWindow("bare", 0, 0, w, h, SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface) return 1;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 255, 255, 255));
    SDL_UpdateWindowSurface(window);
    const double drawnMs = nowMs();
    std::cout << "bare_start=" << drawnMs - launchedMs << std::endl;
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return 0;
}

int child(double launchedMs, const std::filesystem::path& appDir, bool visitAll) {
    const double mainMs = nowMs();
    backend::Course course(appDir);
    const double courseMs = nowMs();
    app::registerCoursePages(course.stage().classes());
    if (!course.open(std::string(course::kMainModule))) {
        std::cerr << "startup_bench: no main module in " << appDir << "; build the content target\n";
        return 1;
    }
    const double openMs = nowMs();
    int steps = 0;
    while (course.framesDrawn() == 0) {
        if (!course.step()) return 1;
        ++steps;
    }
    const double drawnMs = nowMs();

    // A whole frame drawn and shown, against its two halves apart.
    stage::Stage& stage = course.stage();
    backend::Window& window = course.window();
    const double drawMs = meanMs(kFrames, [&] {
        stage.invalidate();
        window.draw(stage, course.renderer());
    });
    SDL_Surface* surface = SDL_GetWindowSurface(window.sdl());
    if (!surface) return 1;
    const int width = surface->w, height = surface->h;
    cairo_surface_t* target = cairo_image_surface_create_for_data(
        static_cast<unsigned char*>(surface->pixels), CAIRO_FORMAT_RGB24, surface->w, surface->h, surface->pitch);
    const double renderMs = meanMs(kFrames, [&] {
        course.renderer().render(stage, target, true);
        cairo_surface_flush(target);
    });
    cairo_surface_destroy(target);
    const double updateMs = meanMs(kFrames, [&] { SDL_UpdateWindowSurface(window.sdl()); });
    const double idlePeak = peakMiB();

    // On to a unit, as a learner goes: the intro's start button, unit 3, its practice tab.
    stage::Clip* root = stage.childAt(0);
    auto clickWhenReady = [&](std::string_view path) {
        const double until = nowMs() + 8000;
        while (nowMs() < until) {
            stage::Clip* c = root ? root->find(path) : nullptr;
            // A control that springs in is clicked once it stands at full size.
            if (c && c->scaleX() >= 0.999 && c->scaleY() >= 0.999) {
                const auto box = c->bounds(stage);
                if (!box) return false;
                const stage::Point centre{box->x + box->width / 2, box->y + box->height / 2};
                stage.pointerDown(centre);
                stage.pointerUp(centre);
                return true;
            }
            stepAwake(course);
        }
        return false;
    };
    if (!clickWhenReady(kIntro + "/skip_btn") || !clickWhenReady(kMenu + "/btnUnit2") ||
        !clickWhenReady(kHost + "/btnTab1")) {
        std::cerr << "startup_bench: could not reach unit 3's practice page\n";
        return 1;
    }
    const double pressedMs = nowMs();
    while (nowMs() - pressedMs < kPlaySeconds * 1000) stepAwake(course);

    // Draws of the practice page once it stands still: none are wanted; an expose from the window
    // manager shows here as one.
    const std::uint64_t drawnBefore = course.framesDrawn();
    const double cpuBefore = cpuMs();
    const double idleFrom = nowMs();
    while (nowMs() - idleFrom < kIdleSeconds * 1000) stepAwake(course);
    const std::uint64_t idleDraws = course.framesDrawn() - drawnBefore;
    const double idleCpu = cpuMs() - cpuBefore;
    const double unitPeak = peakMiB();
    if (visitAll && !visitEveryModule(course, clickWhenReady)) {
        std::cerr << "startup_bench: could not visit every module\n";
        return 1;
    }

    std::cout << "start=" << drawnMs - launchedMs << " exec_to_main=" << mainMs - launchedMs
              << " course=" << courseMs - mainMs << " open=" << openMs - courseMs << " first_step=" << drawnMs - openMs
              << " steps=" << steps << " idle_draws=" << idleDraws << " idle_cpu=" << idleCpu << " draw=" << drawMs
              << " render=" << renderMs << " update=" << updateMs << " peak_idle_mib=" << idlePeak
              << " peak_mib=" << unitPeak << (visitAll ? " peak_all_mib=" + std::to_string(peakMiB()) : std::string())
              << " width=" << width << " height=" << height << std::endl;
    return 0;
}

// Runs one child ("--child", "--visit-all" or "--bare") and reads its figures.
std::map<std::string, double> runChild(const std::string& self, const std::string& mode, const std::string& appDir) {
    int out[2];
    if (pipe(out) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    char launched[32];
    std::snprintf(launched, sizeof launched, "%.6f", nowMs());
    std::vector<std::string> args{self, mode, launched, appDir};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    std::map<std::string, double> figures;
    std::istringstream in(text);
    for (std::string field; in >> field;)
        if (const auto eq = field.find('='); eq != std::string::npos)
            figures[field.substr(0, eq)] = std::stod(field.substr(eq + 1));
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    // Before anything opens SDL, and inherited by every run.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (argc == 4 && std::string(argv[1]) == "--bare") return bareChild(std::stod(argv[2]));
    if (argc == 4 && (std::string(argv[1]) == "--child" || std::string(argv[1]) == "--visit-all")) {
        try {
            return child(std::stod(argv[2]), argv[3], std::string(argv[1]) == "--visit-all");
        } catch (const std::exception& e) {
            std::cerr << "startup_bench: " << e.what() << "\n";
            return 1;
        }
    }
    if (argc > 2) {
        std::cerr << "usage: startup_bench [APP_DIR]   (run under an X server, e.g. xvfb-run)\n";
        return 2;
    }
    const std::string appDir = argc == 2 ? argv[1] : COURSE_APP_DIR;
    std::error_code ec;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    if (ec) return 1;

    // The course and a bare window take turns, so that both meet the machine in the same state.
    std::map<std::string, std::vector<double>> all;
    for (int i = 0; i < kRuns; ++i) {
        for (const char* mode : {"--child", "--bare"}) {
            const auto figures = runChild(self, mode, appDir);
            if (figures.empty()) {
                std::cerr << "startup_bench: run " << i + 1 << " (" << mode << ") failed\n";
                return 1;
            }
            for (const auto& [name, value] : figures) all[name].push_back(value);
        }
        all["start_ratio"].push_back(all["start"].back() / all["bare_start"].back());
    }
    const auto visit = runChild(self, "--visit-all", appDir);
    if (visit.empty()) {
        std::cerr << "startup_bench: the run through every module failed\n";
        return 1;
    }
    all["peak_all_mib"].push_back(visit.at("peak_all_mib"));
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    std::printf("%d fresh runs, %gx%g window, audio driver %s\n", kRuns, all["width"][0], all["height"][0], driver);
    std::printf("%-14s %10s %10s %10s\n", "figure", "mean", "min", "max");
    const std::pair<const char*, const char*> rows[] = {
        {"start", "ms    process start to first drawn frame"},
        {"bare_start", "ms    the same for a bare SDL2 window, started the same way"},
        {"start_ratio", "      course start over bare-window start, run by run"},
        {"exec_to_main", "ms    of which: loading the program"},
        {"course", "ms    of which: window, audio and system services"},
        {"open", "ms    of which: reading and building the main movie"},
        {"first_step", "ms    of which: the first loop pass, up to its draw"},
        {"steps", "      loop passes until the first draw"},
        {"idle_draws", "      frames drawn in 1 s of an unchanged page"},
        {"idle_cpu", "ms    CPU time used in that second, every thread"},
        {"draw", "ms    forced Window::draw: render and hand-over"},
        {"render", "ms    of which: the render alone"},
        {"update", "ms    of which: SDL_UpdateWindowSurface alone"},
        {"peak_idle_mib", "MiB   VmHWM with the page shown"},
        {"peak_mib", "MiB   VmHWM with unit 3's practice page open, its recording played"},
        {"peak_all_mib", "MiB   VmHWM after visiting every module once (one run)"},
    };
    for (const auto& [name, what] : rows) {
        const auto& v = all[name];
        double sum = 0;
        for (double x : v) sum += x;
        std::printf("%-14s %10.2f %10.2f %10.2f  %s\n", name, sum / static_cast<double>(v.size()),
                    *std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()), what);
    }
    return 0;
}
