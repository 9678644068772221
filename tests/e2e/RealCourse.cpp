/*
 * Drives two copies of the course in step, the real program and a headless reference, and compares
 * their pictures. An action finds its control in the reference, sends the pixel to the X server
 * and then gives the reference the matching stage point. Time is not shared: the program runs on
 * the wall clock, while the reference moves only when an action ticks it or settle advances it. So
 * a caller acts, settles the reference, and then lets waitUntilShown poll the screen until the
 * program catches up.
 */
#include "e2e/RealCourse.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <thread>

#include "backend/Cairo.h"
#include "stage/Stage.h"

namespace e2e {

namespace {

// A folder of the test's own in the temporary folder, for the sound file, the program's log and
// pictures of failures.
std::filesystem::path makeFolder(int width, int height) {
    std::random_device rd;
    // Size, process id and a random number together keep runs side by side out of each other's
    // folders.
    const auto folder =
        std::filesystem::temp_directory_path() / ("course-e2e-" + std::to_string(width) + "x" + std::to_string(height) +
                                                  "-" + std::to_string(getpid()) + "-" + std::to_string(rd() % 100000));
    std::filesystem::create_directories(folder);
    return folder;
}

// The most that may differ in a region between the screen and the reference: edges of text and
// shapes drawn in bands of rows by several threads may differ by a shade.
constexpr double kMaxDifferingFraction = 0.01;

}  // namespace

RealCourse::RealCourse(int width, int height)
    : box_(width, height), folder_(makeFolder(width, height)), audio_(folder_ / "sound.raw") {
    // The display must exist first, as both the input and the program are given its name.
    screen_ = std::make_unique<VirtualScreen>(width, height);
    input_ = std::make_unique<XInput>(screen_->display());
    program_ = startCourse(screen_->display(), audio_.file(), folder_ / "program.log");
    reference_.open();
}

RealCourse::~RealCourse() {
    // The program goes before the display it draws on, and before the folder holding its log and
    // sound file is removed.
    program_.reset();
    input_.reset();
    screen_.reset();
    // Pictures of a failure stay for a look; a clean run leaves nothing behind.
    if (!::testing::Test::HasFailure()) {
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
}

PixelRect RealCourse::area(const stage::Clip& clip) {
    const auto box = clip.bounds(reference_.h.stage());
    if (!box) {
        ADD_FAILURE() << support::describe(&clip) << " has no artwork";
        return {};
    }
    return box_.toScreen(*box);
}

PixelRect RealCourse::area(std::string_view path) { return area(reference_.at(path)); }

void RealCourse::click(std::string_view path) {
    // The aimed point is taken to its pixel and back, so the reference is pressed where the
    // program reads the pointer, not at a fraction of a pixel beside it.
    const stage::Point p = mirrored(reference_.h.aim(reference_.at(path)));
    input_->click(pixelFor(p));
    reference_.h.moveTo(p);
    reference_.h.pressAt(p);
    reference_.h.releaseAt(p);
}

void RealCourse::press(std::string_view path) {
    const stage::Point p = mirrored(reference_.h.aim(reference_.at(path)));
    input_->press(pixelFor(p));
    reference_.h.moveTo(p);
    reference_.h.pressAt(p);
}

void RealCourse::release(std::string_view path) {
    const stage::Point p = mirrored(reference_.h.aim(reference_.at(path)));
    input_->release(pixelFor(p));
    reference_.h.moveTo(p);
    reference_.h.releaseAt(p);
}

void RealCourse::dragOnto(std::string_view item, std::string_view target, int steps) {
    stage::Clip& from = reference_.at(item);
    const stage::Point start = mirrored(reference_.h.aim(from));
    // The item moves by the distance between the two centres, added to the grip point, which need
    // not be the item's centre. With centres (100,100) and (160,40), a grip at (105,98) and 6
    // steps, step 3 is (135,68) and the last (165,38), before rounding to pixels.
    const stage::Point a = support::boundsCentre(from), b = support::boundsCentre(reference_.at(target));
    std::vector<PixelPoint> path{pixelFor(start)};
    std::vector<stage::Point> points{start};
    for (int i = 1; i <= steps; ++i) {
        points.push_back(mirrored({start.x + (b.x - a.x) * i / steps, start.y + (b.y - a.y) * i / steps}));
        path.push_back(pixelFor(points.back()));
    }
    input_->drag(path);
    reference_.h.moveTo(points.front());
    reference_.h.pressAt(points.front());
    for (std::size_t i = 1; i < points.size(); ++i) {
        reference_.h.moveTo(points[i]);
        reference_.h.tick();
    }
    reference_.h.releaseAt(points.back());
}

// Returns without waiting in real time.
void RealCourse::settle(double seconds) { reference_.h.advance(seconds); }

Screenshot drawnAt(stage::Stage& stage, int width, int height, backend::Renderer& renderer) {
    backend::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    renderer.render(stage, surface.get(), true);
    // Cairo may hold drawing back, so the surface is flushed before its memory is read.
    cairo_surface_flush(surface.get());
    Screenshot shot;
    shot.width = width;
    shot.height = height;
    shot.pixels.resize(static_cast<std::size_t>(shot.width) * shot.height);
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < shot.height; ++y) {
        // The stride counts bytes and may exceed four per pixel, so the row is found in bytes
        // before the cast. The mask drops RGB24's unused top byte.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < shot.width; ++x)
            shot.pixels[static_cast<std::size_t>(y) * shot.width + x] = row[x] & 0xffffff;
    }
    return shot;
}

Screenshot RealCourse::referenceShot() {
    return drawnAt(reference_.h.stage(), screen_->width(), screen_->height(), renderer_);
}

bool RealCourse::waitUntilShown(const std::vector<std::string>& paths, const std::string& what) {
    std::vector<const stage::Clip*> clips;
    for (const std::string& path : paths) {
        const stage::Clip* clip = reference_.tryAt(path);
        if (!clip) {
            // A path the reference lacks fails at once, since waiting could not make it appear.
            ADD_FAILURE() << what << ": the reference shows no " << path;
            return false;
        }
        clips.push_back(clip);
    }
    return waitUntilShown(clips, what);
}

bool RealCourse::waitUntilShown(const std::vector<const stage::Clip*>& clips, const std::string& what) {
    // Drawn once: the reference stands still during the wait, so it must already be settled.
    const Screenshot expected = referenceShot();
    std::vector<PixelRect> regions;
    for (const stage::Clip* clip : clips) regions.push_back(area(*clip).inset(1));
    const auto until = std::chrono::steady_clock::now() + kShowTimeout;
    Screenshot real;
    std::string worst;
    for (;;) {
        real = shot();
        worst.clear();
        for (std::size_t i = 0; i < regions.size() && worst.empty(); ++i) {
            const RegionDifference d = compareRegion(real, expected, regions[i]);
            // An empty region counts as a mismatch, so a clip without visible area cannot pass. A
            // 100x50 area is inset to 98x48, or 4704 pixels, of which 47 may differ but not 48.
            // The loop stops at the first failing clip, so that one is reported, not the one
            // furthest off.
            if (d.total == 0 || d.fraction() > kMaxDifferingFraction)
                worst = support::describe(clips[i]) + ": " + std::to_string(d.differing) + " of " +
                        std::to_string(d.total) + " pixels differ";
        }
        if (worst.empty()) return true;
        // Tested after the comparison, so at least one look is taken, and a program that has ended
        // cuts the wait short.
        if (std::chrono::steady_clock::now() >= until || program_->ended()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::string name = what;
    // The description becomes a file name: "unit 3's tab bar" gives "unit-3-s-tab-bar". The cast
    // matters because isalnum is undefined for negative char values.
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '-');
    real.savePng(folder_ / (name + "-screen.png"));
    expected.savePng(folder_ / (name + "-reference.png"));
    ADD_FAILURE() << what << ": the screen does not show what the course shows (" << worst << "); pictures in "
                  << folder_ << (program_->ended() ? "; the program ended: " + describeStatus(*program_->status()) : "")
                  << "\n"
                  << program_->logText();
    return false;
}

bool RealCourse::sanitizerReported() const { return holdsSanitizerReport(program_->logText()); }

}  // namespace e2e
