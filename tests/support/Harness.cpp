/*
 * Drives a stage without a window: each simulated pointer action resolves a clip by path, searches
 * for a stage point where hit testing reaches it, and sends pointer events to the stage at that
 * point. Time passes only through tick(), which moves the recording audio and then the stage.
 * Lookups and aiming that fail both record a test failure and throw, so no event is sent to a
 * wrong place. Temporary folders supply module files for tests that bring their own.
 */
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <stdexcept>

namespace support {

std::filesystem::path courseAppDir() { return COURSE_APP_DIR; }
std::filesystem::path testDataDir() { return COURSE_TEST_DATA_DIR; }

// The stage is built from appDir_, not from the parameter, which has already been moved from. This
// relies on appDir_, audio_ and system_ being declared before stage_.
Harness::Harness(std::filesystem::path appDir)
    : appDir_(std::move(appDir)), stage_(stage::Stage::create(appDir_, audio_, system_)) {}

// tick() still advances audio_ here, not the device passed in.
Harness::Harness(std::filesystem::path appDir, stage::AudioDevice& device)
    : appDir_(std::move(appDir)), stage_(stage::Stage::create(appDir_, device, system_)) {}

Harness::Harness(std::filesystem::path appDir, stage::System& system)
    : appDir_(std::move(appDir)), stage_(stage::Stage::create(appDir_, audio_, system)) {}

Harness::~Harness() = default;

void Harness::tick(int n) {
    for (int i = 0; i < n; ++i) {
        // Audio moves first, so the stage's tick finds voices already at the time of the new
        // frame.
        audio_.advance(1000.0 / stage::Stage::kFrameRate);
        stage_->tick();
    }
}

// Rounds to the nearest whole tick: 2.4 frames run 2 ticks, 2.5 run 3.
void Harness::advance(double seconds) { tick(static_cast<int>(seconds * stage::Stage::kFrameRate + 0.5)); }

stage::Clip* Harness::openMain(const std::string& modulePath) { return stage_->openMain(modulePath).get(); }

stage::Loader& Harness::load(const std::string& modulePath, int maxTicks) {
    auto loader = stage_->makeLoader(*stage_);
    loader->setName("loader");
    stage_->addChild(loader);
    // Keeps the loader alive as long as the harness, so the returned reference stays valid.
    loaders_.push_back(loader);
    loader->load(modulePath);
    // Content is checked before each tick, so a module that is ready at once costs none.
    for (int i = 0; i < maxTicks && !loader->content(); ++i) tick();
    // Records the failure without throwing; the caller still gets the loader, with no content.
    if (!loader->content()) ADD_FAILURE() << "module " << modulePath << " did not load";
    return *loader;
}

stage::Clip* Harness::tryFind(std::string_view path) { return stage_->find(path); }

stage::Clip& Harness::find(std::string_view path) {
    stage::Clip* c = tryFind(path);
    if (!c) {
        ADD_FAILURE() << "no clip at " << path;
        throw std::runtime_error("no clip at " + std::string(path));
    }
    return *c;
}

std::string describe(const stage::Clip* clip) {
    if (!clip) return "nothing";
    std::string out;
    // Climbs to the root, putting each name in front: "btn", then "loader/btn", then
    // "?/loader/btn" if the root has no name.
    for (const stage::Clip* c = clip; c; c = c->parent())
        out = (c->name().empty() ? std::string("?") : c->name()) + (out.empty() ? "" : "/" + out);
    return out;
}

stage::Point Harness::aim(stage::Clip& clip) {
    const auto box = clip.bounds(*stage_);
    if (!box) {
        ADD_FAILURE() << describe(&clip) << " has no artwork to aim at";
        throw std::runtime_error("nothing to aim at");
    }
    auto reaches = [&](stage::Clip* hit) { return hit == &clip || clip.contains(*hit); };
    // Centre first, then a grid that gets finer: the first point that reaches the clip.
    const stage::Point centre{box->x + box->width / 2, box->y + box->height / 2};
    stage::Clip* atCentre = stage_->hitTarget(centre);
    if (reaches(atCentre)) return centre;
    // Each pass tests (n + 1) × (n + 1) points, edges included. With n = 4, a box 100 wide at x =
    // 10 is tried at x = 10, 35, 60, 85 and 110.
    for (int n : {4, 8, 16, 32}) {
        for (int i = 0; i <= n; ++i)
            for (int j = 0; j <= n; ++j) {
                const stage::Point p{box->x + box->width * i / n, box->y + box->height * j / n};
                if (reaches(stage_->hitTarget(p))) return p;
            }
    }
    ADD_FAILURE() << "cannot reach " << describe(&clip) << ": at its centre the mouse hits " << describe(atCentre);
    throw std::runtime_error("control cannot be reached");
}

void Harness::press(std::string_view path) { press(find(path)); }
void Harness::release(std::string_view path) { release(find(path)); }
void Harness::click(std::string_view path) { click(find(path)); }

void Harness::press(stage::Clip& clip) {
    const stage::Point p = aim(clip);
    moveTo(p);
    pressAt(p);
}
// Aims afresh, so the point follows whatever moved since the press.
void Harness::release(stage::Clip& clip) {
    const stage::Point p = aim(clip);
    moveTo(p);
    releaseAt(p);
}
// One aimed point serves both press and release, with no tick between them.
void Harness::click(stage::Clip& clip) {
    const stage::Point p = aim(clip);
    moveTo(p);
    pressAt(p);
    releaseAt(p);
}

void Harness::pressAt(stage::Point p) { stage_->pointerDown(p); }
void Harness::releaseAt(stage::Point p) { stage_->pointerUp(p); }
void Harness::moveTo(stage::Point p) { stage_->pointerMove(p); }

void Harness::drag(stage::Clip& clip, double dx, double dy, int steps) { dragFrom(aim(clip), dx, dy, steps); }

stage::Point boundsCentre(const stage::Clip& clip) {
    const auto box = clip.bounds(clip.stage());
    if (!box) {
        ADD_FAILURE() << describe(&clip) << " has no artwork";
        throw std::runtime_error("no artwork");
    }
    return {box->x + box->width / 2, box->y + box->height / 2};
}

void Harness::dragOnto(stage::Clip& item, stage::Clip& target, int steps) {
    const stage::Point from = aim(item);
    const stage::Point itemCentre = boundsCentre(item), targetCentre = boundsCentre(target);
    const double dx = targetCentre.x - itemCentre.x, dy = targetCentre.y - itemCentre.y;
    // Shifting the grab point by the distance between centres keeps the grab offset. An item
    // centred at (100, 100), grabbed at (90, 95) and meant for (300, 200), is released at (290,
    // 195).
    const stage::Point to{from.x + dx, from.y + dy};
    if (to.x < 0 || to.y < 0 || to.x > stage::Stage::kWidth || to.y > stage::Stage::kHeight) {
        ADD_FAILURE() << "dragging " << describe(&item) << " onto " << describe(&target) << " would release at ("
                      << to.x << ", " << to.y << "), off the stage";
        throw std::runtime_error("release point off the stage");
    }
    dragFrom(from, dx, dy, steps);
}

void Harness::dragOnto(std::string_view itemPath, std::string_view targetPath, int steps) {
    dragOnto(find(itemPath), find(targetPath), steps);
}

void Harness::dragFrom(stage::Point from, double dx, double dy, int steps) {
    moveTo(from);
    pressAt(from);
    for (int i = 1; i <= steps; ++i) {
        // Starts at step 1 because the pointer is already at `from`; a dx of 100 in 4 steps visits
        // 25, 50, 75 and 100.
        moveTo({from.x + dx * i / steps, from.y + dy * i / steps});
        tick();
    }
    releaseAt({from.x + dx, from.y + dy});
}

void Harness::type(std::string_view text) { stage_->textInput(text); }

TempAppDir::TempAppDir() {
    std::random_device rd;
    // Two random numbers make it unlikely that test runs side by side share a folder.
    path_ = std::filesystem::temp_directory_path() / ("course-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

TempAppDir::~TempAppDir() {
    std::error_code ec;
    // The error_code overload reports a failed removal without throwing, which in a destructor
    // would end the program.
    std::filesystem::remove_all(path_, ec);
}

void TempAppDir::write(const std::string& relative, std::string_view bytes) const {
    const auto file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    // Binary mode keeps newline bytes unchanged on every platform; an existing file is replaced.
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void TempAppDir::copy(const std::string& testDataFile, const std::string& relative) const {
    const auto file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    // Without overwrite_existing, copying onto a file already there would throw.
    std::filesystem::copy_file(testDataDir() / testDataFile, file, std::filesystem::copy_options::overwrite_existing);
}

}  // namespace support
