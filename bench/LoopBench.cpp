// What the running course costs, in the real loop and window: CPU of all the process's threads for
// each second of a still exercise page, a poster whose reading button plays its animation, a story
// page while its narration moves the seek handle, a drag of the seek handle, of a card on a
// drag-and-drop page and of an item on a line-matching page (its connector redrawn every frame),
// each with the renderer drawing only what changed and drawing the whole screen; frames presented
// a second and how evenly, CPU and wall time per frame drawn; how often the main thread and all
// the process's threads wake; and resident memory after visiting every module once against that at
// the menu. Needs an X server (xvfb-run); the screen's size is the window's.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>

#include "CourseWalk.h"
#include "XPointer.h"
#include "app/CoursePages.h"
#include "course/ModuleTree.h"
#include "exercises/drag/DragAndDrop.h"
#include "listening/Listening.h"
#include "listening/StoryReader.h"

namespace {

constexpr int kRuns = 3;             // seconds measured per scene and way of drawing
constexpr double kRunSeconds = 1.0;  // one iteration

std::unique_ptr<backend::Course> runningCourse;

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Context switches of the process's threads, those of the benchmark's own helper threads left out:
// how often a thread went to sleep and woke again.
// A thread's context switches: only those where it went to sleep (`voluntary`), or also those where
// the kernel preempted it.
std::uint64_t contextSwitches(const std::filesystem::path& task, bool voluntaryOnly = false) {
    std::uint64_t sum = 0;
    std::ifstream status(task / "status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0 ||
            (!voluntaryOnly && line.rfind("nonvoluntary_ctxt_switches:", 0) == 0))
            sum += std::stoull(line.substr(line.find(':') + 1));
    return sum;
}

std::uint64_t threadWakes(const std::set<pid_t>& helpers) {
    std::uint64_t sum = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
        if (!helpers.count(static_cast<pid_t>(std::stol(task.path().filename().string()))))
            sum += contextSwitches(task.path());
    return sum;
}

// How often the main thread, which runs the loop, went to sleep and woke again. Preemptions are
// left out: on a machine shared with other work they come and go with its load.
std::uint64_t mainThreadWakes() { return contextSwitches("/proc/self/task/" + std::to_string(getpid()), true); }

// A line of /proc/self/status in kB, as MiB: "VmRSS" (all resident memory), "RssAnon" (the heap
// and other private memory), "RssFile" (pages of mapped files, such as the fonts, that the kernel
// can drop and read again).
double statusMiB(std::string_view field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0 && line.size() > field.size() && line[field.size()] == ':')
            return std::stod(line.substr(field.size() + 1)) / 1024.0;
    return 0;
}

double residentMiB() { return statusMiB("VmRSS"); }

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// A thread of the benchmark that stands in for the learner's hand or the end of a run: it posts
// SDL events while a run lasts. Its own CPU and wake-ups are not the course's.
class Helper {
public:
    explicit Helper(std::function<void(const std::atomic<bool>&)> body)
        : thread_([this, body = std::move(body)] {
              tid_ = gettid();
              started_ = true;
              body(stop_);
              cpu_ = threadCpuSeconds();
          }) {
        while (!started_) std::this_thread::yield();
    }
    ~Helper() { finish(); }
    // Ends the thread; the CPU it used.
    double finish() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        return cpu_;
    }
    pid_t tid() const { return tid_; }

private:
    std::atomic<bool> stop_{false}, started_{false};
    pid_t tid_ = 0;
    double cpu_ = 0;
    std::thread thread_;
};

void post(Uint32 type, int x = 0, int y = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    }
    SDL_PushEvent(&e);
}

const std::string kStory = bench::kShown + "/container_mc_1";

listening::container_mc_1* reader() {
    stage::Clip* root = runningCourse->stage().childAt(0);
    stage::Clip* clip = root ? root->find(kStory) : nullptr;
    return clip ? clip->script<listening::container_mc_1>() : nullptr;
}

struct Scene {
    const char* name;
    // From the menu to the scene; false when it cannot be reached.
    std::function<bool()> enter;
    // Before each run, what keeps the scene going (the narration started again once it ended).
    std::function<void()> keep = [] {};
    // The learner's hand during a run, posting events from a thread of its own; none by default.
    std::function<void(const std::atomic<bool>&)> hand = {};
    std::function<void()> leave = [] {};
};

// Where a drag starts and the point it goes to and fro to, in window pixels; set before the hand's
// thread starts.
stage::Point dragFrom, dragTo;

// The mouse moves what it holds to and fro between the two points, 60 times a second. It moves the
// X server's pointer over the full-screen window, so that the course takes its moves as it takes a
// real mouse's (an event pushed into SDL's queue from another thread also wakes a loop waiting for
// input through SDL's own wake-up, which a mouse never does).
void handToAndFro(const std::atomic<bool>& stop) {
    bench::XPointer pointer;
    for (int i = 0; !stop; ++i) {
        const double phase = (i % 120) / 60.0, along = phase < 1 ? phase : 2 - phase;
        const int x = static_cast<int>(dragFrom.x + (dragTo.x - dragFrom.x) * along);
        const int y = static_cast<int>(dragFrom.y + (dragTo.y - dragFrom.y) * along);
        if (pointer.open())
            pointer.moveTo(x, y);
        else
            post(SDL_MOUSEMOTION, x, y);
        std::this_thread::sleep_for(std::chrono::microseconds(16667));
    }
}

void letGo() { runningCourse->stage().pointerUp(runningCourse->stage().pointer()); }

// Presses at the point given in window pixels, as the drag's start.
void pressAt(stage::Point pixels) {
    dragFrom = pixels;
    const stage::Point at = runningCourse->renderer().pixelsToStage(pixels);
    runningCourse->stage().pointerMove(at);
    runningCourse->stage().pointerDown(at);
}

stage::Point middlePixels(const stage::Clip& clip) {
    const auto box = clip.bounds(runningCourse->stage());
    return runningCourse->renderer().stageToPixels().apply(
        box ? stage::Point{box->x + box->width / 2, box->y + box->height / 2} : stage::Point{});
}

// From the menu to an exercise page of a unit's section, turning the navigator with its next
// button as a learner does; null when the page does not show.
stage::Clip* openPage(int unit, std::string_view section, std::string_view className) {
    const auto tab = std::find(course::kSections.begin(), course::kSections.end(), section) - course::kSections.begin();
    if (!bench::openHost(*runningCourse, unit - 1, static_cast<int>(tab))) return nullptr;
    const std::string navigator = bench::kShown + "/container_mc";
    for (int page = 0; page < 24; ++page) {
        if (stage::Clip* shown = bench::waitFor(*runningCourse, navigator + "/" + std::string(className), 300))
            return shown;
        if (!bench::click(*runningCourse, navigator + "/next_mc")) return nullptr;
    }
    return nullptr;
}

// Picks up item n of a drag page for a drag towards target `towards`; whether the press took it.
bool pickUp(int unit, std::string_view section, std::string_view className, int n, int towards) {
    stage::Clip* page = openPage(unit, section, className);
    stage::Clip* item = page ? page->child(exercises::dragName(static_cast<std::size_t>(n))) : nullptr;
    stage::Clip* target = page ? page->child(exercises::dropName(static_cast<std::size_t>(towards))) : nullptr;
    if (!item || !target) return false;
    bench::stepFor(*runningCourse, 300);
    pressAt(middlePixels(*item));
    dragTo = middlePixels(*target);
    return runningCourse->stage().dragged() == item;
}

// The seek handle's middle in window pixels.
stage::Point handlePixels() {
    stage::Clip* handle = runningCourse->stage().childAt(0)->find(kStory + "/_trackBar");
    const auto box = handle->bounds(runningCourse->stage());
    return runningCourse->renderer().stageToPixels().apply(
        stage::Point{box->x + box->width / 2, box->y + box->height / 2});
}

std::vector<Scene> scenes() {
    using bench::openHost;
    return {
        {"still_exercise_page", [] { return openHost(*runningCourse, 2, 2); }},
        {"poster", [] { return openHost(*runningCourse, 2, 0); }},
        {"narration",
         [] { return openHost(*runningCourse, course::kUnits) && bench::click(*runningCourse, kStory + "/play_btn"); },
         [] {
             // A narration that has ended is started again from the start.
             auto* r = reader();
             if (r && (!r->myChannel || !r->myChannel->playing()))
                 bench::click(*runningCourse, kStory + "/stop_btn") &&
                     bench::click(*runningCourse, kStory + "/play_btn");
         }},
        {"drag",
         [] {
             // The handle takes the mouse once a narration has loaded.
             if (!openHost(*runningCourse, course::kUnits) || !bench::click(*runningCourse, kStory + "/play_btn"))
                 return false;
             bench::stepFor(*runningCourse, 300);
             pressAt(handlePixels());
             const double reach = listening::container_mc_1::kTrackWidth * runningCourse->renderer().stageToPixels().sx;
             dragTo = {dragFrom.x + reach * 0.8, dragFrom.y};
             return true;
         },
         [] {}, handToAndFro, letGo},
        // Unit 4's workbook page of twelve word cards over twelve pictures: the first card goes to
        // and fro over the last picture.
        {"card_drag", [] { return pickUp(4, course::kWorkbook, "exe_bcopy3_50", 0, 11); }, [] {}, handToAndFro, letGo},
        // Unit 7's workbook page of eight items: the last one's connector, redrawn every frame,
        // sweeps to and fro towards the first target.
        {"line_drag", [] { return pickUp(7, course::kWorkbook, "exe_phonics_ccopy2_37", 7, 0); }, [] {}, handToAndFro,
         letGo},
    };
}

// Seconds of the real loop on one scene, drawing what changed (`full` false) or the whole screen.
void loopOnScene(benchmark::State& state, const Scene& scene, bool full) {
    if (!bench::returnToMenu(*runningCourse)) {
        state.SkipWithError("the menu does not show");
        return;
    }
    if (!scene.enter()) {
        state.SkipWithError("the scene cannot be reached");
        return;
    }
    runningCourse->renderer().setFullRedraw(full);
    // Opening sounds, springs and fades come to their end; a page that stays still comes to rest.
    const double settle = bench::nowMs() + 10000;
    bench::stepFor(*runningCourse, 1500);
    while (bench::nowMs() < settle && runningCourse->stage().tweens().count() > 0) bench::stepAwake(*runningCourse);
    double cpu = 0, wall = 0, drawing = 0;
    std::uint64_t frames = 0, passes = 0, wakes = 0, mainWakes = 0, shortGaps = 0, gaps = 0;
    double drawnPixels = 0;
    for (auto _ : state) {
        scene.keep();
        std::set<pid_t> helpers;
        std::unique_ptr<Helper> hand;
        if (scene.hand) hand = std::make_unique<Helper>(scene.hand);
        // The end of the run wakes a loop that waits for input.
        const double start = bench::nowMs();
        Helper end([&](const std::atomic<bool>& stop) {
            while (!stop && bench::nowMs() - start < kRunSeconds * 1000)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            post(SDL_USEREVENT);
        });
        helpers.insert(end.tid());
        if (hand) helpers.insert(hand->tid());
        // The benchmark's own reading of /proc stays outside the CPU measured.
        const std::uint64_t wakes0 = threadWakes(helpers), mainWakes0 = mainThreadWakes(),
                            frames0 = runningCourse->framesDrawn(), passes0 = runningCourse->passes();
        const double drawing0 = runningCourse->drawingSeconds();
        const double cpu0 = processCpuSeconds();
        // When each frame was presented, to tell how evenly they follow each other.
        std::optional<double> lastFrameMs;
        while (bench::nowMs() - start < kRunSeconds * 1000) {
            const std::uint64_t before = runningCourse->framesDrawn();
            runningCourse->step();
            if (runningCourse->framesDrawn() == before) continue;
            const double at = bench::nowMs();
            for (const backend::Renderer::PixelRect& r : runningCourse->renderer().drawnRects())
                drawnPixels += static_cast<double>(r.width) * r.height;
            if (lastFrameMs) ++gaps, shortGaps += at - *lastFrameMs < 8;
            lastFrameMs = at;
        }
        const double helping = end.finish() + (hand ? hand->finish() : 0);
        cpu += processCpuSeconds() - cpu0 - helping;
        const double elapsed = (bench::nowMs() - start) / 1000;
        wakes += threadWakes(helpers) - wakes0;
        mainWakes += mainThreadWakes() - mainWakes0;
        frames += runningCourse->framesDrawn() - frames0;
        passes += runningCourse->passes() - passes0;
        drawing += runningCourse->drawingSeconds() - drawing0;
        wall += elapsed;
        state.SetIterationTime(elapsed);
    }
    scene.leave();
    runningCourse->renderer().setFullRedraw(false);
    state.counters["cpu_pct"] = 100 * cpu / wall;
    state.counters["frames_per_s"] = static_cast<double>(frames) / wall;
    state.counters["cpu_ms_per_frame"] = frames ? 1000 * cpu / static_cast<double>(frames) : 0;
    state.counters["wall_ms_per_frame"] = frames ? 1000 * drawing / static_cast<double>(frames) : 0;
    // Pixels handed to the screen per frame, in thousands.
    state.counters["kpx_per_frame"] = frames ? drawnPixels / 1000 / static_cast<double>(frames) : 0;
    // One pass of each run is the wake-up that ends it.
    state.counters["loop_wakes_per_s"] =
        static_cast<double>(passes - static_cast<std::uint64_t>(state.iterations())) / wall;
    state.counters["thread_wakes_per_s"] = static_cast<double>(wakes) / wall;
    state.counters["main_wakes_per_s"] =
        static_cast<double>(mainWakes - std::min(mainWakes, static_cast<std::uint64_t>(state.iterations()))) / wall;
    // Frames presented less than 8 ms after the one before: two in one refresh of the display.
    state.counters["short_gaps_pct"] = gaps ? 100.0 * static_cast<double>(shortGaps) / static_cast<double>(gaps) : 0;
    const SDL_Surface* surface = SDL_GetWindowSurface(runningCourse->window().sdl());
    state.SetLabel(std::to_string(surface ? surface->w : 0) + "x" + std::to_string(surface ? surface->h : 0));
}

// Every page of the module shown, by its navigator's next button while that takes the mouse.
void pageThrough() {
    for (const char* next : {"/container_mc/next_mc", "/container_mc_1/next_mc"})
        for (int page = 0; page < 24; ++page) {
            stage::Clip* root = runningCourse->stage().childAt(0);
            stage::Clip* button = root ? root->find(bench::kShown + next) : nullptr;
            if (!button || !button->mouseEnabled() || !bench::click(*runningCourse, bench::kShown + next, 0)) break;
            bench::stepFor(*runningCourse, 150);
        }
}

// Every module once, the way a learner goes: each unit's five sections, the stories, the
// dictionary; resident memory at the menu before and after.
void everyModuleOnce(benchmark::State& state) {
    for (auto _ : state) {
        if (!bench::returnToMenu(*runningCourse)) {
            state.SkipWithError("the menu does not show");
            return;
        }
        bench::stepFor(*runningCourse, 1000);
        const double atMenu = residentMiB();
        const double anonAtMenu = statusMiB("RssAnon"), fileAtMenu = statusMiB("RssFile");

        bool reached = true;
        auto visitTabs = [&](int button, int tabs) {
            reached = reached && bench::openHost(*runningCourse, button);
            for (int tab = 0; tab < tabs && reached; ++tab) {
                if (tab > 0) reached = bench::click(*runningCourse, bench::kHost + "/btnTab" + std::to_string(tab));
                bench::stepFor(*runningCourse, 300);
                pageThrough();
            }
            reached = reached && bench::returnToMenu(*runningCourse);
        };
        for (int unit = 0; unit < course::kUnits; ++unit) visitTabs(unit, static_cast<int>(course::kSections.size()));
        visitTabs(course::kUnits, course::kStories);
        visitTabs(course::kUnits + 1, 1);
        if (!reached) {
            state.SkipWithError("a module could not be reached");
            return;
        }
        bench::stepFor(*runningCourse, 1000);
        const double after = residentMiB();
        state.counters["rss_menu_mib"] = atMenu;
        state.counters["rss_after_mib"] = after;
        state.counters["growth_pct"] = 100 * (after - atMenu) / atMenu;
        state.counters["anon_menu_mib"] = anonAtMenu;
        state.counters["anon_after_mib"] = statusMiB("RssAnon");
        state.counters["file_menu_mib"] = fileAtMenu;
        state.counters["file_after_mib"] = statusMiB("RssFile");
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Before anything opens SDL, as the program's sound goes nowhere here.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    try {
        runningCourse = std::make_unique<backend::Course>(COURSE_APP_DIR);
    } catch (const std::exception& e) {
        std::cerr << "loop_bench: " << e.what() << " (run it under an X server, e.g. xvfb-run)\n";
        return 1;
    }
    app::registerCoursePages(runningCourse->stage().classes());
    if (!runningCourse->open(std::string(course::kMainModule)) || !bench::openMenu(*runningCourse)) {
        std::cerr << "loop_bench: the course does not reach its menu in " << COURSE_APP_DIR << "\n";
        return 1;
    }
    static const std::vector<Scene> all = scenes();
    for (const Scene& scene : all)
        for (const bool full : {false, true})
            benchmark::RegisterBenchmark((std::string("loop/") + scene.name + (full ? "/full" : "/damaged")).c_str(),
                                         [&scene, full](benchmark::State& state) { loopOnScene(state, scene, full); })
                ->UseManualTime()
                ->Iterations(kRuns)
                ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("memory/every_module_once", everyModuleOnce)->Iterations(1)->Unit(benchmark::kSecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    runningCourse.reset();
    return 0;
}
