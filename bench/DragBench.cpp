// A drag frame on the heaviest drag-and-drop page (twelve word cards over twelve pictures), at
// 1920x1080: the item follows the pointer and the renderer draws what changed. Beside it, the
// full redraw of the heaviest single-choice page, which a drag frame should not exceed.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <memory>
#include <string>

#include "app/CoursePages.h"
#include "backend/Renderer.h"
#include "course/ModuleTree.h"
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

stage::Point middle(stage::Stage& s, stage::Clip& c) {
    const auto box = c.bounds(s);
    return box ? stage::Point{box->x + box->width / 2, box->y + box->height / 2} : stage::Point{};
}

void dragFrame(benchmark::State& state) {
    // Unit 4's workbook: exe_bcopy3_50 is its second page.
    OpenPage open(4, "workbook", 2);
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

void choicePageFullRedraw(benchmark::State& state) {
    // Unit 3's activities: exe_a1_9, six questions of three choices, is its first page.
    OpenPage open(3, "activities", 1);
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
