// A drag frame on the heaviest drag-and-drop page (twelve word cards over twelve pictures), at
// 1920x1080: the item follows the pointer and the renderer draws what changed. Beside it, the
// full redraw of the heaviest single-choice page, which a drag frame should not exceed, and a
// drag frame on the eight-item line-matching page with seven connectors standing, which should
// cost no more than the plain drag frame and one line.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <memory>
#include <string>
#include <string_view>

#include "app/CoursePages.h"
#include "backend/Renderer.h"
#include "course/ModuleTree.h"
#include "exercises/PagePlan.h"
#include "stage/Loader.h"
#include "stage/Stage.h"

namespace {

// A section module opened as a host opens it, its navigator turned to `frame`.
class OpenPage {
public:
    OpenPage(int unit, const char* section, int frame) : stage_(stage::Stage::create(COURSE_APP_DIR, audio_, system_)) {
        app::registerCoursePages(stage_->classes());
        loader_ = stage_->makeLoader(*stage_);
        stage_->addChild(loader_);
        loader_->load(course::unitSectionPath(unit, section));
        for (int i = 0; i < 600 && !loader_->content(); ++i) stage_->tick();
        if (stage::Clip* navigator = navigatorClip()) navigator->gotoAndStop(frame);
    }
    stage::Stage& stage() { return *stage_; }
    stage::Clip* navigatorClip() { return loader_->content() ? loader_->content()->child("container_mc") : nullptr; }

private:
    stage::SilentAudioDevice audio_;
    stage::NullSystem system_;
    std::shared_ptr<stage::Stage> stage_;
    std::shared_ptr<stage::Loader> loader_;
};

// The navigator frame a page stands on, from the page plan; 0 when it is not planned.
int frameOf(int unit, std::string_view section, std::string_view className) {
    for (const exercises::PlannedPage& p : exercises::pagesOf(unit, section))
        if (p.className == className) return p.frame;
    return 0;
}

stage::Point middle(stage::Stage& s, stage::Clip& c) {
    const auto box = c.bounds(s);
    return box ? stage::Point{box->x + box->width / 2, box->y + box->height / 2} : stage::Point{};
}

void dragFrame(benchmark::State& state) {
    OpenPage open(4, "workbook", frameOf(4, "workbook", "exe_bcopy3_50"));
    stage::Clip* page = open.navigatorClip() ? open.navigatorClip()->child("exe_bcopy3_50") : nullptr;
    stage::Clip* item = page ? page->child("drag0") : nullptr;
    if (!item) {
        state.SkipWithError("the twelve-item page is not in the application folder");
        return;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1920, 1080);
    backend::Renderer renderer;
    renderer.render(open.stage(), surface, true);
    const stage::Point from = middle(open.stage(), *item);
    open.stage().pointerDown(from);
    if (open.stage().dragged() != item) {
        state.SkipWithError("the press did not pick the item up");
        return;
    }
    double dx = 0;
    for (auto _ : state) {
        // Back and forth over the targets, a few points a frame as a hand moves.
        dx = dx > 300 ? -300 : dx + 3;
        open.stage().pointerMove({from.x + dx, from.y - 150});
        renderer.render(open.stage(), surface);
        cairo_surface_flush(surface);
    }
    open.stage().pointerUp({from.x, from.y});
    cairo_surface_destroy(surface);
}
BENCHMARK(dragFrame)->Unit(benchmark::kMillisecond);

void lineDragFrame(benchmark::State& state) {
    // Unit 7's workbook page of eight items and nine word-sound buttons.
    OpenPage open(7, "workbook", frameOf(7, "workbook", "exe_phonics_ccopy2_37"));
    stage::Clip* page = open.navigatorClip() ? open.navigatorClip()->child("exe_phonics_ccopy2_37") : nullptr;
    stage::Stage& s = open.stage();
    // `range(0)` items onto their targets (seven, or none to compare), a frame between moves as a
    // hand drags them.
    for (int n = 0; page && n < state.range(0); ++n) {
        stage::Clip* item = page->child("drag" + std::to_string(n));
        stage::Clip* target = page->child("drop" + std::to_string(n));
        if (!item || !target) break;
        const stage::Point from = middle(s, *item), to = middle(s, *target);
        s.pointerMove(from);
        s.pointerDown(from);
        s.tick();
        s.pointerMove(to);
        s.tick();
        s.pointerUp(to);
        s.tick();
    }
    stage::Clip* item = page ? page->child("drag7") : nullptr;
    if (!item) {
        state.SkipWithError("the eight-item line page is not in the application folder");
        return;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1920, 1080);
    backend::Renderer renderer;
    renderer.render(s, surface, true);
    const stage::Point from = middle(s, *item);
    s.pointerDown(from);
    if (s.dragged() != item) {
        state.SkipWithError("the press did not pick the item up");
        return;
    }
    double dx = 0;
    for (auto _ : state) {
        dx = dx > 200 ? -100 : dx + 3;
        s.pointerMove({from.x + dx, from.y - 150});
        // The frame's tick redraws the dragged item's connector.
        s.tick();
        renderer.render(s, surface);
        cairo_surface_flush(surface);
    }
    s.pointerUp(from);
    cairo_surface_destroy(surface);
}
BENCHMARK(lineDragFrame)->Arg(7)->Arg(0)->Unit(benchmark::kMillisecond);

void choicePageFullRedraw(benchmark::State& state) {
    // Unit 3's activities: exe_a1_9, six questions of three choices.
    OpenPage open(3, "activities", frameOf(3, "activities", "exe_a1_9"));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1920, 1080);
    backend::Renderer renderer;
    renderer.render(open.stage(), surface, true);
    for (auto _ : state) {
        renderer.render(open.stage(), surface, true);
        cairo_surface_flush(surface);
    }
    cairo_surface_destroy(surface);
}
BENCHMARK(choicePageFullRedraw)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
