/*
 * Drives a running course by finding clips by path and pressing at their middles while the loop
 * keeps turning. Every wait here is a deadline on the monotonic clock with stepAwake between
 * looks, so the course can progress while it is watched. Paths are looked up afresh after each
 * pass, so no clip pointer is kept across a step. The walks assume an order: openMenu first, then
 * openHost, and returnToMenu before the next host.
 */
#include "CourseWalk.h"

#include <SDL.h>

#include <ctime>

#include "stage/Loader.h"

namespace bench {

double nowMs() {
    // CLOCK_MONOTONIC is one clock for every process, so a launcher's reading and its child's compare.
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void stepAwake(backend::Course& course) {
    if (!course.stage().idleTicks()) {
        // The pause keeps the waiting loops from spinning; the event is queued before step() runs,
        // so its wait ends at once.
        SDL_Delay(5);
        SDL_Event wake{};
        wake.type = SDL_USEREVENT;
        SDL_PushEvent(&wake);
    }
    course.step();
}

void stepFor(backend::Course& course, double ms) {
    const double until = nowMs() + ms;
    while (nowMs() < until) stepAwake(course);
}

namespace {
stage::Clip* at(backend::Course& course, std::string_view path) {
    stage::Clip* root = course.stage().childAt(0);
    return root ? root->find(path) : nullptr;
}

// The module a host shows, once it has loaded.
stage::Clip* shown(backend::Course& course) {
    const auto* loader = dynamic_cast<const stage::Loader*>(at(course, kShown));
    return loader ? loader->content() : nullptr;
}
}  // namespace

stage::Clip* waitFor(backend::Course& course, std::string_view path, double ms) {
    const double until = nowMs() + ms;
    while (nowMs() < until) {
        if (stage::Clip* c = at(course, path)) return c;
        stepAwake(course);
    }
    // One last look after the deadline, so a clip that the final pass brought in still counts, and
    // a wait of 0 ms still checks once.
    return at(course, path);
}

bool click(backend::Course& course, std::string_view path, double ms) {
    const double until = nowMs() + ms;
    for (;;) {
        stage::Clip* c = at(course, path);
        // The 0.999 leaves room for a spring that settles just short of 1. The test comes before
        // the deadline check, so with `ms` 0 a control already at full size is still clicked.
        if (c && c->scaleX() >= 0.999 && c->scaleY() >= 0.999) {
            const auto box = c->bounds(course.stage());
            if (!box) return false;
            const stage::Point centre{box->x + box->width / 2, box->y + box->height / 2};
            course.stage().pointerDown(centre);
            course.stage().pointerUp(centre);
            stepAwake(course);
            return true;
        }
        if (nowMs() >= until) return false;
        stepAwake(course);
    }
}

bool openMenu(backend::Course& course) {
    return click(course, kIntro + "/skip_btn") && waitFor(course, kMenu + "/btnUnit0") != nullptr;
}

bool openHost(backend::Course& course, int button, int tab) {
    if (!click(course, kMenu + "/btnUnit" + std::to_string(button))) return false;
    auto loaded = [&] {
        const double until = nowMs() + 8000;
        while (nowMs() < until && !shown(course)) stepAwake(course);
        return shown(course) != nullptr;
    };
    if (!loaded()) return false;
    if (tab == 0) return true;
    return click(course, kHost + "/btnTab" + std::to_string(tab)) && loaded();
}

bool returnToMenu(backend::Course& course) {
    // Without a return button the click is skipped; a button that is there but cannot be clicked
    // fails the walk.
    if (at(course, kHost + "/returnBtn") && !click(course, kHost + "/returnBtn")) return false;
    return waitFor(course, kMenu + "/btnUnit0") != nullptr;
}

}  // namespace bench
