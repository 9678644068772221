/*
 * Builds small scenes on a stage, renders them into cairo image surfaces in memory and checks the
 * pixels read back. The fixture owns a temporary folder, a harness with its stage, one renderer
 * and one target surface, and the helpers above it add clips, shapes, text and PNG files. A test
 * builds its scene first, then renders, then probes single pixels or measures the box around dark
 * ones. The shared renderer keeps its state between frames of a test, which the tests of
 * redrawing, layouts, sprites and fonts depend on. Shape, fit and alignment checks are tables of
 * cases run through parameterized fixtures.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "backend/Renderer.h"
#include "stage/Stage.h"
#include "support/Harness.h"

namespace {

using stage::Clip;
using stage::Point;
using stage::Rect;

// Colour channels from 0 to 255, without alpha. They are signed ints so that near() can subtract
// them without wrapping round.
struct Pixel {
    int r = 0, g = 0, b = 0;
};

// Lets the failure messages below print a pixel as three numbers.
std::ostream& operator<<(std::ostream& os, const Pixel& p) {
    return os << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}

// Compares channel by channel. The default tolerance of 1 absorbs rounding in the blending: half
// of 255 is 127.5, which may come out as 127 or 128.
bool near(const Pixel& a, const Pixel& b, int tolerance = 1) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

constexpr Pixel kWhite{255, 255, 255};
constexpr Pixel kBlack{0, 0, 0};

// The pixels of a new cairo image surface start at zero, which pixel() reads as black, so a white
// reading means that something was painted there.
backend::SurfacePtr makeSurface(int w, int h) {
    return backend::SurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
}

// The returned reference outlives the local handle because the parent now holds the child. Do not
// use it once the clip has been taken out of the tree.
Clip& addClip(Clip& parent) {
    auto c = parent.stage().makeClip();
    parent.addChild(c);
    return *c;
}

// The rectangle is in the clip's own coordinates, so the clip's position and scale still apply to
// it.
void fillRect(Clip& c, Rect r, std::uint32_t color) {
    c.graphics().beginFill(color);
    c.graphics().drawRect(r.x, r.y, r.width, r.height);
    c.graphics().endFill();
}

// The box's corner becomes the clip's position and just its size goes to the field. The box is
// therefore in the parent's coordinates, and the field starts at its clip's origin.
Clip& addText(Clip& parent, Rect box, const std::string& text, stage::TextFormat format = {}, bool multiline = false) {
    Clip& c = addClip(parent);
    c.setPosition(box.x, box.y);
    stage::TextField& t = c.makeText();
    t.setText(text);
    t.setFormat(format);
    t.setSize(box.width, box.height);
    t.setMultiline(multiline);
    return c;
}

// A solid PNG of one colour, written with cairo into the application folder.
void writePng(const support::TempAppDir& app, const std::string& relative, Pixel c) {
    const auto file = app.path() / relative;
    // Cairo does not create folders when it writes a file, so "pics" has to exist first. The call
    // does no harm when it already does.
    std::filesystem::create_directories(file.parent_path());
    backend::SurfacePtr s = makeSurface(4, 4);
    backend::CairoPtr cr(cairo_create(s.get()));
    // Cairo takes channels from 0 to 1, so 200 is passed as about 0.784 and is stored as 200
    // again.
    cairo_set_source_rgb(cr.get(), c.r / 255.0, c.g / 255.0, c.b / 255.0);
    cairo_paint(cr.get());
    // The drawing context is released before the surface is written out, so nothing is still
    // drawing into it.
    cr.reset();
    if (cairo_surface_write_to_png(s.get(), file.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + file.string());
}

// GoogleTest makes a new fixture for each test, so no stage, cached layout or sprite carries over
// from one test to the next.
class RendererTest : public ::testing::Test {
protected:
    // Replaces the target but keeps the renderer, which therefore still remembers what it drew at
    // the former size.
    void resize(int w, int h) { surface = makeSurface(w, h); }
    // The last argument forces a frame even if nothing changed. A failed ASSERT leaves this
    // function but not the calling test, which goes on to its own checks.
    void draw() { ASSERT_TRUE(renderer.render(st, surface.get(), true)); }

    // Coordinates are target pixels and are not checked, so they must lie inside the surface.
    Pixel pixel(int x, int y) const {
        cairo_surface_t* s = surface.get();
        // The stride counts bytes, so the row is found on the byte pointer before the cast to
        // 32-bit pixels.
        const unsigned char* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
        // ARGB32 is one native-endian word with alpha in the top byte: 0xff3366cc gives (0x33,
        // 0x66, 0xcc). Alpha is dropped here, so a transparent pixel reads as black.
        const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
        return {static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff), static_cast<int>(p & 0xff)};
    }
    // Fractions are cut off, not rounded: 200.9 reads column 200.
    Pixel pixel(Point p) const { return pixel(static_cast<int>(p.x), static_cast<int>(p.y)); }

    // The box, in pixels, around the dark pixels inside `region`; empty when there are none.
    std::optional<Rect> ink(Rect region) const {
        // Stays empty until a dark pixel is met, which lets callers tell "nothing drawn" from a
        // box at the origin.
        std::optional<Rect> box;
        for (int y = static_cast<int>(region.y); y < static_cast<int>(region.bottom()); ++y)
            for (int x = static_cast<int>(region.x); x < static_cast<int>(region.right()); ++x) {
                const Pixel p = pixel(x, y);
                // Dark means a channel average below 160. A half-covered black edge on white,
                // about 128 a channel, sums to 384 and counts, since the limit is 480. Each pixel
                // adds a 1×1 box, so right() and bottom() lie one past the last dark pixel.
                if (p.r + p.g + p.b < 3 * 160) stage::unite(box, Rect{double(x), double(y), 1, 1});
            }
        return box;
    }

    // The order of these members matters: the harness is built from the folder's path and st
    // refers into the harness. Destruction runs in reverse, so the folder goes after both.
    support::TempAppDir app;
    support::Harness harness{app.path()};
    stage::Stage& st = harness.stage();
    backend::Renderer renderer;
    backend::SurfacePtr surface = makeSurface(1024, 768);
};

// --- shapes, colour and alpha, on a 1024×768 target where stage points are pixels ---

struct Probe {
    // In target pixels, which equal stage points at 1024×768.
    Point at;
    Pixel expected;
};

// The name becomes part of the test's name, so it must be unique in the table and made of
// characters GoogleTest accepts there. The build function runs before the frame is drawn and may
// write files into the folder.
struct PixelCase {
    const char* name;
    std::function<void(stage::Stage&, const support::TempAppDir&)> build;
    std::vector<Probe> probes;
};

// Cases that need no file take the application folder unnamed.
const PixelCase kPixelCases[] = {
    {"FilledRectAtItsCentre",
     [](stage::Stage& st, const support::TempAppDir&) {
         fillRect(addClip(st), {100, 100, 200, 100}, 0x3366cc);
     },
     {{{200, 150}, {0x33, 0x66, 0xcc}}, {{310, 150}, kWhite}}},
    {"DimmedButtonShowsSeventyPercent",
     [](stage::Stage& st, const support::TempAppDir&) {
         Clip& button = addClip(st);
         // Brightness of -0.3 leaves 70% of each channel: 255 becomes 178.5 and 204 becomes 142.8,
         // hence 179 and 143. It is set on the parent while the shape belongs to the child, so it
         // has to be passed down.
         button.setBrightness(-0.3);
         Clip& face = addClip(button);
         face.graphics().beginFill(0xffcc00);
         face.graphics().drawRoundRect(100, 100, 200, 80, 12);
     },
     {{{200, 140}, {179, 143, 0}}}},
    {"HalfAlphaOverWhite",
     [](stage::Stage& st, const support::TempAppDir&) {
         Clip& c = addClip(st);
         // Red at half strength over white keeps 255 in red and leaves 127.5, rounded to 128, in
         // the other two.
         c.setAlpha(0.5);
         fillRect(c, {100, 100, 100, 100}, 0xff0000);
     },
     {{{150, 150}, {255, 128, 128}}}},
    {"AlphaMultipliesDownTheTree",
     [](stage::Stage& st, const support::TempAppDir&) {
         Clip& outer = addClip(st);
         outer.setAlpha(0.5);
         Clip& inner = addClip(outer);
         // 0.5 × 0.5 leaves a quarter of the red, so green and blue keep 255 × 0.75 = 191.
         inner.setAlpha(0.5);
         fillRect(inner, {100, 100, 100, 100}, 0xff0000);
     },
     {{{150, 150}, {255, 191, 191}}}},
    {"InvisibleClipHidesItsChildren",
     [](stage::Stage& st, const support::TempAppDir&) {
         Clip& outer = addClip(st);
         outer.setVisible(false);
         fillRect(addClip(outer), {100, 100, 100, 100}, 0xff0000);
     },
     {{{150, 150}, kWhite}}},
    {"ChildColourTransformIsAppliedFirst",
     [](stage::Stage& st, const support::TempAppDir&) {
         Clip& dimmed = addClip(st);
         dimmed.setBrightness(-0.5);
         Clip& tinted = addClip(dimmed);
         // The child's tint turns blue into full red, then the parent halves it to 128. In the
         // other order the tint would come last and the result would be an undimmed 255.
         tinted.setTint(0xff0000);
         fillRect(tinted, {100, 100, 100, 100}, 0x0000ff);
     },
     {{{150, 150}, {128, 0, 0}}}},
    {"TintColoursStrokes",
     [](stage::Stage& st, const support::TempAppDir&) {
         Clip& c = addClip(st);
         c.setTint(0x0000ff);
         // The line is centred on the rectangle's edge and covers x from 95 to 105. No fill is
         // begun, so the middle stays white.
         c.graphics().lineStyle(10, 0x000000);
         c.graphics().drawRect(100, 100, 200, 200);
     },
     {{{100, 200}, {0, 0, 255}}, {{200, 200}, kWhite}}},
    {"OpaqueOutlineHasRoundJoins",
     [](stage::Stage& st, const support::TempAppDir&) {
         Clip& c = addClip(st);
         // A width of 20 reaches 10 to each side of the edge, from 90 to 110. At the corner the
         // join is a circle of radius 10 about (100, 100): (95, 95) lies about 7 away and is blue,
         // while (91, 91) lies nearly 13 away and is white, though a mitred corner would cover it.
         c.graphics().lineStyle(20, 0x0000ff);
         c.graphics().beginFill(0xff0000);
         c.graphics().drawRect(100, 100, 200, 100);
     },
     {{{200, 150}, {255, 0, 0}},
      {{108, 150}, {0, 0, 255}},
      {{92, 150}, {0, 0, 255}},
      {{88, 150}, kWhite},
      {{95, 95}, {0, 0, 255}},
      {{91, 91}, kWhite},
      {{111, 111}, {255, 0, 0}}}},
    {"TranslucentOutlineIsDrawnOverTheFill",
     [](stage::Stage& st, const support::TempAppDir&) {
         Clip& c = addClip(st);
         // Inside the edge, at x = 105, half blue mixes with the red fill to (128, 0, 128).
         // Outside it, at x = 95, it mixes with white to (128, 128, 255).
         c.graphics().lineStyle(20, 0x0000ff, 0.5);
         c.graphics().beginFill(0xff0000);
         c.graphics().drawRoundRect(100, 100, 200, 100, 30);
     },
     {{{200, 150}, {255, 0, 0}}, {{105, 150}, {128, 0, 128}}, {{95, 150}, {128, 128, 255}}}},
    {"ClipTransformPlacesAndScales",
     [](stage::Stage& st, const support::TempAppDir&) {
         Clip& c = addClip(st);
         c.setPosition(200, 100);
         // The 10×10 square covers 200 to 220 by 100 to 120. Without the scale the probe at (215,
         // 115) would be white.
         c.setScale(2);
         fillRect(c, {0, 0, 10, 10}, 0x000000);
     },
     {{{215, 115}, kBlack}, {{225, 105}, kWhite}, {{205, 125}, kWhite}}},
    {"RoundRectCornersAreCut",
     [](stage::Stage& st, const support::TempAppDir&) {
         Clip& c = addClip(st);
         c.graphics().beginFill(0x000000);
         // The corner's arc is centred on (150, 150) with radius 50, and (103, 103) is about 66
         // away from it.
         c.graphics().drawRoundRect(100, 100, 200, 200, 50);
     },
     {{{103, 103}, kWhite}, {{200, 103}, kBlack}, {{103, 200}, kBlack}}},
    {"EllipseFillsItsOvalOnly",
     [](stage::Stage& st, const support::TempAppDir&) {
         Clip& c = addClip(st);
         c.graphics().beginFill(0x000000);
         // The arguments are the bounding box, so the centre is (200, 150) with half axes 100 and
         // 50. For (290, 145) the squares sum to 0.81 + 0.01, inside the oval; for (105, 105) they
         // sum to about 1.71, outside it.
         c.graphics().drawEllipse(100, 100, 200, 100);
     },
     {{{200, 150}, kBlack}, {{290, 145}, kBlack}, {{105, 105}, kWhite}}},
    {"CircleOutlineAloneIsARing",
     [](stage::Stage& st, const support::TempAppDir&) {
         Clip& c = addClip(st);
         c.graphics().lineStyle(20, 0x0000ff);
         // Centre (200, 200) and radius 100 put the ring between radii 90 and 110. Probes at
         // radius 105, 95 and 108 are blue, those at 115, 88 and 85 are white.
         c.graphics().drawEllipse(100, 100, 200, 200);
     },
     // Through the ring and on each side of it, along the middle and at the top.
     {{{95, 200}, {0, 0, 255}},
      {{105, 200}, {0, 0, 255}},
      {{85, 200}, kWhite},
      {{115, 200}, kWhite},
      {{200, 200}, kWhite},
      {{200, 92}, {0, 0, 255}},
      {{200, 288}, kWhite},
      {{200, 305}, {0, 0, 255}}}},
    {"FilledCircleShowsItsOutlineOverTheFill",
     [](stage::Stage& st, const support::TempAppDir&) {
         Clip& c = addClip(st);
         c.graphics().lineStyle(20, 0x0000ff);
         c.graphics().beginFill(0xff0000);
         c.graphics().drawEllipse(100, 100, 200, 200);
     },
     {{{200, 200}, {255, 0, 0}},
      {{115, 200}, {255, 0, 0}},
      {{105, 200}, {0, 0, 255}},
      {{95, 200}, {0, 0, 255}},
      {{85, 200}, kWhite}}},
    {"EllipseOutlineFollowsTheOval",
     [](stage::Stage& st, const support::TempAppDir&) {
         Clip& c = addClip(st);
         c.graphics().lineStyle(10, 0x0000ff);
         c.graphics().drawEllipse(100, 100, 200, 100);
     },
     {{{100, 150}, {0, 0, 255}}, {{200, 100}, {0, 0, 255}}, {{200, 150}, kWhite}, {{108, 108}, kWhite}}},
    {"RoundRectOutlineAloneIsARing",
     [](stage::Stage& st, const support::TempAppDir&) {
         Clip& c = addClip(st);
         c.graphics().lineStyle(20, 0x0000ff);
         // The corner's centre is (130, 130) and the outline's outer radius there is 30 + 10 = 40.
         // (92, 92) is about 54 away, so it stays white.
         c.graphics().drawRoundRect(100, 100, 200, 100, 30);
     },
     {{{200, 150}, kWhite},
      {{100, 150}, {0, 0, 255}},
      {{200, 92}, {0, 0, 255}},
      {{88, 150}, kWhite},
      {{112, 150}, kWhite},
      {{92, 92}, kWhite}}},
    {"APanelOverWholeTilesShowsItsFillAndOutline",
     [](stage::Stage& st, const support::TempAppDir&) {
         Clip& c = addClip(st);
         c.graphics().lineStyle(10, 0x0000ff);
         c.graphics().beginFill(0xff0000);
         // The panel runs from 20 to 1000 and from 20 to 740, with its outline 5 to each side.
         // (18, 18) lies about 31 from the corner's centre at (40, 40), beyond the outer radius of
         // 25.
         c.graphics().drawRoundRect(20, 20, 980, 720, 20);
     },
     {{{500, 400}, {255, 0, 0}},
      {{30, 400}, {255, 0, 0}},
      {{20, 400}, {0, 0, 255}},
      {{12, 400}, kWhite},
      {{500, 740}, {0, 0, 255}},
      {{18, 18}, kWhite}}},
    {"FilledPathIsClosedForTheFill",
     [](stage::Stage& st, const support::TempAppDir&) {
         Clip& c = addClip(st);
         c.graphics().beginFill(0x000000);
         c.graphics().moveTo(100, 100);
         c.graphics().lineTo(300, 100);
         // No line goes back to the start. The fill still takes the straight edge from (200, 300)
         // to (100, 100): at y = 150 it spans x from 125 to 275, and at y = 250 it begins at 175,
         // right of the probe at 120.
         c.graphics().lineTo(200, 300);
     },
     {{{200, 150}, kBlack}, {{120, 250}, kWhite}}},
    {"RoundCapExtendsHalfTheWidth",
     [](stage::Stage& st, const support::TempAppDir&) {
         Clip& c = addClip(st);
         c.graphics().lineStyle(40, 0x000000);
         c.graphics().moveTo(100, 100);
         // Half of 40 is 20, so the round ends reach x = 80 and x = 320. (318, 118) is about 25
         // from the end point, outside the round cap but inside a square one.
         c.graphics().lineTo(300, 100);
     },
     // Inside both caps, just beyond the end one, and the corner a square cap would fill.
     {{{317, 100}, kBlack}, {{83, 100}, kBlack}, {{323, 100}, kWhite}, {{318, 118}, kWhite}}},
    {"ImageIsScaledIntoItsBox",
     [](stage::Stage& st, const support::TempAppDir& app) {
         writePng(app, "pics/orange.png", {200, 100, 50});
         // The source is 4×4 pixels. The probes sit close inside two opposite corners, so they
         // also show that the enlarged image keeps its full colour up to the edge instead of
         // fading.
         addClip(st).graphics().drawImage("pics/orange.png", 100, 100, 200, 100);
     },
     {{{101, 101}, {200, 100, 50}}, {{298, 198}, {200, 100, 50}}, {{302, 150}, kWhite}, {{200, 202}, kWhite}}},
    {"ImagePixelsTakeTheColourTransform",
     [](stage::Stage& st, const support::TempAppDir& app) {
         writePng(app, "pics/orange.png", {200, 100, 50});
         Clip& c = addClip(st);
         c.setBrightness(-0.5);
         c.graphics().drawImage("pics/orange.png", 100, 100, 200, 100);
     },
     {{{150, 150}, {100, 50, 25}}}},
    {"MissingOrBrokenImageDrawsNothing",
     [](stage::Stage& st, const support::TempAppDir& app) {
         app.write("pics/broken.png", "not a picture");
         Clip& c = addClip(st);
         // One file does not exist and the other cannot be decoded; each box must stay white, with
         // no frame or placeholder.
         c.graphics().drawImage("pics/absent.png", 100, 100, 100, 100);
         c.graphics().drawImage("pics/broken.png", 300, 100, 100, 100);
         fillRect(c, {500, 100, 10, 10}, 0x000000);  // what follows them is still drawn
     },
     {{{150, 150}, kWhite}, {{350, 150}, kWhite}, {{505, 105}, kBlack}}},
};

// GoogleTest finds this by argument type and prints the case's name; without it the parameter
// would be shown as raw bytes.
void PrintTo(const PixelCase& c, std::ostream* os) { *os << c.name; }

class RendererPixels : public RendererTest, public ::testing::WithParamInterface<PixelCase> {};

TEST_P(RendererPixels, ShowExpectedColours) {
    GetParam().build(st, app);
    draw();
    for (const Probe& p : GetParam().probes)
        EXPECT_TRUE(near(pixel(p.at), p.expected))
            << "at (" << p.at.x << ", " << p.at.y << "): " << pixel(p.at) << ", expected " << p.expected;
}

// The last argument names each test after its case, so one case can be picked with a filter
// instead of by its index.
INSTANTIATE_TEST_SUITE_P(Renderer, RendererPixels, ::testing::ValuesIn(kPixelCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(RendererTest, TransformedImageFollowsTheClipsCurrentTransform) {
    writePng(app, "pics/orange.png", {200, 100, 50});
    Clip& c = addClip(st);
    c.graphics().drawImage("pics/orange.png", 0, 0, 100, 100);
    // The drawing stays the same and just the brightness changes, there and back again. A picture
    // kept from an earlier step must not be shown under another brightness.
    const std::pair<double, Pixel> steps[] = {{-0.5, {100, 50, 25}}, {0, {200, 100, 50}}, {-0.5, {100, 50, 25}}};
    for (const auto& [brightness, expected] : steps) {
        c.setBrightness(brightness);
        draw();
        EXPECT_TRUE(near(pixel(50, 50), expected)) << "brightness " << brightness << ": " << pixel(50, 50);
    }
}

// --- fitting the stage into the target ---

struct FitCase {
    int width, height;
    // Given in target pixels.
    Point stageCorner;        // where the stage's top left corner lands
    std::vector<Point> bars;  // pixels outside the stage
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }

class RendererFit : public RendererTest, public ::testing::WithParamInterface<FitCase> {};

// The scale is the smaller of the two ratios. At 1920×1080 that is 1080 / 768 = 1.40625, so the
// stage is 1440 wide and leaves (1920 - 1440) / 2 = 240 on each side. At 1024×1000 the scale is 1
// and the bars are (1000 - 768) / 2 = 116 high.
TEST_P(RendererFit, CentresTheStageBetweenBlackBars) {
    const FitCase& fit = GetParam();
    resize(fit.width, fit.height);
    fillRect(addClip(st), {0, 0, stage::Stage::kWidth, stage::Stage::kHeight}, 0xffffff);
    // At 1920×1080 the strip's right edge maps to 240 - 100 × 1.40625, about x = 99, so without
    // clipping to the stage it would colour the probe at x = 10.
    fillRect(addClip(st), {-300, -300, 200, 1500}, 0xff0000);  // off the stage: must not reach a bar
    draw();
    for (const Point& p : fit.bars) EXPECT_TRUE(near(pixel(p), kBlack)) << p.x << "," << p.y << ": " << pixel(p);
    const Point centre{fit.width / 2.0, fit.height / 2.0};
    EXPECT_TRUE(near(pixel(centre), kWhite)) << pixel(centre);
    const Point mapped = renderer.pixelsToStage(centre);
    EXPECT_NEAR(mapped.x, 512, 1e-9);
    EXPECT_NEAR(mapped.y, 384, 1e-9);
    // Exact comparison works because these scales (1.40625, 1 and 2) and corners have exact binary
    // values.
    EXPECT_EQ(renderer.stageToPixels().apply(Point{0, 0}), fit.stageCorner);
}

INSTANTIATE_TEST_SUITE_P(Renderer, RendererFit,
                         ::testing::Values(FitCase{1920, 1080, {240, 0}, {{10, 540}, {239, 540}, {1910, 540}}},
                                           FitCase{1024, 1000, {0, 116}, {{512, 10}, {512, 990}}},
                                           FitCase{2048, 1536, {0, 0}, {}}));

TEST_F(RendererTest, DrawsAtTheTargetsResolution) {
    // A one-stage-pixel square at twice the size covers exactly two pixels a side, with no
    // blurred edge as a scaled-up bitmap would have.
    resize(2048, 1536);
    // At scale 2 the square covers pixels 200 and 201 each way, so 199 and 202 must be untouched
    // white.
    fillRect(addClip(st), {100, 100, 1, 1}, 0x000000);
    draw();
    EXPECT_TRUE(near(pixel(200, 200), kBlack));
    EXPECT_TRUE(near(pixel(201, 201), kBlack));
    EXPECT_TRUE(near(pixel(199, 200), kWhite));
    EXPECT_TRUE(near(pixel(202, 201), kWhite));
}

TEST_F(RendererTest, BandsDrawnOnSeveralThreadsMatchOneThread) {
    // Shapes, text and an image that cross the bands' edges, at a size whose rows do not split
    // evenly.
    writePng(app, "pics/orange.png", {200, 100, 50});
    for (int i = 0; i < 12; ++i) {
        Clip& c = addClip(st);
        c.setPosition(20 + i * 80, 10 + i * 55);
        // Opaque and translucent clips alternate, so blending is compared as well as plain
        // painting.
        c.setAlpha(i % 2 ? 0.6 : 1);
        c.graphics().lineStyle(6, 0x224466);
        c.graphics().beginFill(0x33aa77 + i * 0x1010);
        c.graphics().drawRoundRect(0, 0, 70, 130, 14);
        c.graphics().drawImage("pics/orange.png", 10, 60, 40, 40);
        stage::TextFormat f;
        f.size = 26;
        addText(c, {5, 20, 60, 60}, "Ag" + std::to_string(i), f);
    }
    Clip& line = addClip(st);
    line.graphics().lineStyle(18, 0xcc2200, 0.7);
    line.graphics().moveTo(10, 20);
    line.graphics().lineTo(1000, 740);
    // 1077 rows leave one over when divided by 4, and the scale of 1077 / 768 is no whole number,
    // so edges fall between pixels.
    const int w = 1913, h = 1077;
    backend::Renderer single(1), banded(4);
    backend::SurfacePtr a = makeSurface(w, h), b = makeSurface(w, h);
    // Both renderers are new, so their first unforced frame must be drawn.
    ASSERT_TRUE(single.render(st, a.get()));
    ASSERT_TRUE(banded.render(st, b.get()));
    // The two surfaces have the same format and width, hence the same stride, and one value serves
    // for both.
    const int stride = cairo_image_surface_get_stride(a.get());
    int differing = 0;
    // Rows are compared over their w × 4 bytes of pixels, leaving out any padding up to the
    // stride. Counting them, rather than stopping at the first, shows how far a mismatch spreads.
    for (int y = 0; y < h; ++y)
        if (std::memcmp(cairo_image_surface_get_data(a.get()) + y * stride,
                        cairo_image_surface_get_data(b.get()) + y * stride, static_cast<std::size_t>(w) * 4) != 0)
            ++differing;
    EXPECT_EQ(differing, 0) << "rows that differ";
}

// --- text ---

TEST_F(RendererTest, TextFieldDrawsInkInsideItsBox) {
    stage::TextFormat f;
    f.size = 40;
    addText(st, {100, 100, 300, 60}, "Hello", f);
    draw();
    // The whole target is searched, so ink that strays out of the box is found too.
    const auto box = ink({0, 0, 1024, 768});
    ASSERT_TRUE(box);
    EXPECT_GE(box->x, 100);
    EXPECT_GE(box->y, 100);
    EXPECT_LE(box->right(), 400);
    EXPECT_LE(box->bottom(), 160);
    EXPECT_GT(box->height, 20);  // size 40 is stage pixels: capitals stand over 20 high
}

TEST_F(RendererTest, TintedLabelTakesTheTintColour) {
    Clip& label = addClip(st);
    label.setTint(0x00ff00);
    stage::TextFormat f;
    f.size = 40;
    // Bold strokes are thick enough to give pixels that are fully covered, not just blended edges.
    f.bold = true;
    addText(label, {100, 100, 300, 60}, "Tint", f);
    draw();
    Pixel darkest = kWhite;
    for (int y = 100; y < 160; ++y)
        for (int x = 100; x < 400; ++x)
            if (pixel(x, y).r < darkest.r) darkest = pixel(x, y);
    // Green over white keeps green at 255 while red and blue fall together with coverage. The
    // pixel with the least red is thus the best covered one, and its red and blue must match.
    EXPECT_LT(darkest.r, 40);
    EXPECT_GE(darkest.g, 254);
    EXPECT_NEAR(darkest.b, darkest.r, 1);
}

struct AlignCase {
    const char* name;
    stage::TextAlign align;
    bool multiline;
};

void PrintTo(const AlignCase& c, std::ostream* os) { *os << c.name; }

class RendererAlign : public RendererTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(RendererAlign, PlacesTheLineInTheBox) {
    stage::TextFormat f;
    f.size = 40;
    f.align = GetParam().align;
    // The box is far wider than the word, so a wrong alignment misses by hundreds of pixels, well
    // beyond the tolerances that allow for the space beside the letters.
    const Rect field{100, 100, 600, 60};
    addText(st, field, "Hi", f, GetParam().multiline);
    draw();
    const auto box = ink({0, 0, 1024, 768});
    ASSERT_TRUE(box);
    switch (GetParam().align) {
    case stage::TextAlign::Left:
        EXPECT_NEAR(box->x, field.x, 8);
        break;
    case stage::TextAlign::Center:
        EXPECT_NEAR(box->x + box->width / 2, field.x + field.width / 2, 4);
        break;
    case stage::TextAlign::Right:
        EXPECT_NEAR(box->right(), field.right(), 8);
        // The check above allows 8 pixels either way; this one lets the text pass the box's edge
        // by at most 1.
        EXPECT_LE(box->right(), field.right() + 1);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Renderer, RendererAlign,
                         ::testing::Values(AlignCase{"Left", stage::TextAlign::Left, false},
                                           AlignCase{"Center", stage::TextAlign::Center, false},
                                           AlignCase{"Right", stage::TextAlign::Right, false},
                                           AlignCase{"LeftMultiline", stage::TextAlign::Left, true},
                                           AlignCase{"CenterMultiline", stage::TextAlign::Center, true},
                                           AlignCase{"RightMultiline", stage::TextAlign::Right, true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(RendererTest, MultilineWrapsAtTheBoxWidthAndSingleLineOverflows) {
    stage::TextFormat f;
    f.size = 30;
    const std::string words = "one two three four five six seven";
    addText(st, {100, 100, 200, 40}, words, f, true);
    addText(st, {100, 500, 200, 40}, words, f, false);
    draw();
    // The fields start at y = 100 and y = 500, so splitting the target at 450 measures each one
    // alone.
    const auto wrapped = ink({0, 0, 1024, 450});
    const auto single = ink({0, 450, 1024, 318});
    ASSERT_TRUE(wrapped && single);
    // The box ends at 300; one more pixel is allowed for a smoothed edge.
    EXPECT_LE(wrapped->right(), 301);
    EXPECT_GT(wrapped->height, 60);  // three lines, drawn beyond the box's 40 high
    EXPECT_GT(single->right(), 400);
    EXPECT_LT(single->height, 40);
}

TEST_F(RendererTest, FocusedInputFieldShowsACaretAfterItsText) {
    stage::TextFormat f;
    f.size = 30;
    Clip& field = addText(st, {100, 100, 300, 40}, "ab", f);
    field.text()->setInput(true);
    Clip& empty = addText(st, {100, 300, 300, 40}, "", f);
    empty.text()->setInput(true);
    draw();
    const auto unfocused = ink({0, 0, 1024, 250});
    ASSERT_TRUE(unfocused);
    // An empty field without focus leaves no ink, so any ink found here later must be the caret.
    EXPECT_FALSE(ink({0, 250, 1024, 518}));

    st.setFocus(&field);
    ASSERT_TRUE(renderer.render(st, surface.get()));  // focus is a visible change
    const auto withCaret = ink({0, 0, 1024, 250});
    ASSERT_TRUE(withCaret);
    EXPECT_GT(withCaret->right(), unfocused->right());

    st.setFocus(&empty);
    draw();
    EXPECT_TRUE(ink({0, 250, 1024, 518}));
    // Moving the focus must also remove the caret from the first field, which brings its ink back
    // to the former width.
    EXPECT_EQ(ink({0, 0, 1024, 250})->right(), unfocused->right());
}

TEST_F(RendererTest, KeepsLayoutsOfTheFieldsItDrawsOnly) {
    Clip& label = addText(st, {100, 100, 300, 40}, "first");
    draw();
    for (int i = 0; i < 5; ++i) {
        label.text()->setText("text " + std::to_string(i));
        draw();
    }
    // Five changes of text leave one layout: those of the earlier texts are dropped, not
    // collected.
    EXPECT_EQ(renderer.cachedLayouts(), 1u);
    st.removeChild(label);
    // The layout of a removed field goes with the next frame drawn, so the count is read after
    // this call.
    draw();
    EXPECT_EQ(renderer.cachedLayouts(), 0u);
}

TEST_F(RendererTest, SmallShapesAreDrawnFromSpritesKeptWhileTheyShow) {
    // Two rings a whole number of pixels apart share a sprite; one half a pixel off has its own;
    // a panel too large for one is drawn in each tile.
    auto ring = [&](double x, double y) -> Clip& {
        Clip& c = addClip(st);
        c.setPosition(x, y);
        c.graphics().lineStyle(6, 0x0000ff);
        c.graphics().beginFill(0xff0000);
        c.graphics().drawEllipse(0, 0, 60, 60);
        return c;
    };
    Clip& panel = addClip(st);
    panel.graphics().lineStyle(4, 0x000000);
    panel.graphics().beginFill(0xffff00);
    panel.graphics().drawRoundRect(50, 400, 900, 300, 20);
    ring(100, 100);
    ring(300, 120);
    Clip& offset = ring(500.5, 100);
    draw();
    EXPECT_EQ(renderer.cachedSprites(), 2u);
    for (const Point centre : {Point{130, 130}, Point{330, 150}, Point{530, 130}}) {
        EXPECT_TRUE(near(pixel(centre), {255, 0, 0})) << centre.x << ": " << pixel(centre);
        EXPECT_TRUE(near(pixel(centre.x - 30, centre.y), {0, 0, 255}))
            << centre.x << ": " << pixel(centre.x - 30, centre.y);
        EXPECT_TRUE(near(pixel(centre.x - 36, centre.y), kWhite)) << centre.x << ": " << pixel(centre.x - 36, centre.y);
    }
    EXPECT_TRUE(near(pixel(500, 550), {255, 255, 0}));
    EXPECT_TRUE(near(pixel(50, 550), kBlack));

    // Moved half a pixel, then taken off: its sprite goes with the form it had.
    offset.setX(500);
    draw();
    // At x = 500 the ring stands on whole pixels like the other two and shares their sprite, so
    // the count falls from 2 to 1.
    EXPECT_EQ(renderer.cachedSprites(), 1u);
    EXPECT_TRUE(near(pixel(500, 130), {0, 0, 255}));
    EXPECT_TRUE(near(pixel(493, 130), kWhite));
    st.removeChild(offset);
    draw();
    // The two remaining rings still use the shared sprite, so removing the third does not drop it.
    EXPECT_EQ(renderer.cachedSprites(), 1u);
    EXPECT_TRUE(near(pixel(530, 130), kWhite));
}

// --- drawing only when something changed ---

TEST_F(RendererTest, DrawsAgainOnlyWhenTheStageOrTheSizeChanged) {
    Clip& box = addClip(st);
    fillRect(box, {100, 100, 100, 100}, 0x000000);
    // Without the force argument the result tells whether a frame was drawn: true for the first,
    // false when nothing has changed since.
    EXPECT_TRUE(renderer.render(st, surface.get()));
    EXPECT_FALSE(renderer.render(st, surface.get()));

    box.setX(300);
    EXPECT_TRUE(renderer.render(st, surface.get()));
    EXPECT_TRUE(near(pixel(450, 150), kBlack));
    // The square moved from 100–200 to 400–500, and its old place must be white again, with
    // nothing left from the former frame.
    EXPECT_TRUE(near(pixel(150, 150), kWhite));
    EXPECT_FALSE(renderer.render(st, surface.get()));

    EXPECT_TRUE(renderer.render(st, surface.get(), true));
    resize(800, 600);
    EXPECT_TRUE(renderer.render(st, surface.get()));
    EXPECT_FALSE(renderer.render(st, surface.get()));
}

TEST_F(RendererTest, RejectsSurfacesItCannotDrawInto) {
    EXPECT_THROW(renderer.render(st, nullptr), std::invalid_argument);
    backend::SurfacePtr recording(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr));
    // A recording surface stores drawing commands and has no pixel memory to draw into.
    EXPECT_THROW(renderer.render(st, recording.get()), std::invalid_argument);
    backend::SurfacePtr empty = makeSurface(0, 0);
    // An empty target is not an error: nothing is drawn and the result is false, even when a frame
    // is forced.
    EXPECT_FALSE(renderer.render(st, empty.get(), true));
}

// --- pictures: the picture font's glyph fitted into the box, or the word in a frame ---

// A picture the font draws fills its box with colour and draws no frame; one it cannot draw (a
// private-use character no font has) shows its word in a frame, never a box of a missing glyph.
TEST_F(RendererTest, PictureShowsTheGlyphOrItsWordInAFrame) {
    Clip& drawn = addClip(st);
    drawn.graphics().drawPicture("\U0001F34E", "apple", 100, 100, 200, 200);
    Clip& missing = addClip(st);
    missing.graphics().drawPicture("\uE000", "cat", 600, 100, 200, 200);
    draw();

    // The probe lies near the middle of the box, where a red apple gives high red and low green; a
    // glyph drawn in black or left out would fail one of the two limits.
    const Pixel middle = pixel(200, 210);
    EXPECT_GT(middle.r, 150) << "the apple is not drawn in its colour: " << middle;
    EXPECT_LT(middle.g, 120) << "the apple is not drawn in its colour: " << middle;
    EXPECT_TRUE(near(pixel(101, 200), kWhite, 8)) << "a drawn picture has no frame";

    EXPECT_FALSE(near(pixel(601, 200), kWhite, 60)) << "the missing picture has no frame";
    // The search area is 20 pixels inside the box on each side, so the frame itself is not
    // measured as part of the word.
    const auto word = ink({620, 120, 160, 160});
    ASSERT_TRUE(word) << "the missing picture's word is not drawn";
    EXPECT_GT(word->width, 60);  // three letters, not one box
    EXPECT_LT(word->height, 100);
}

TEST_F(RendererTest, IdleFontsGoWhileAPictureGrowsAndStayWhileItStandsStill) {
    // A picture and a label seen at one scale frame after frame make no font of a new size.
    Clip& picture = addClip(st);
    picture.graphics().drawPicture("\U0001F34E", "apple", 0, 0, 100, 100);
    picture.setPosition(100, 100);
    addText(st, {400, 100, 300, 40}, "a label");
    for (int i = 0; i < 60; ++i) {
        // Moving by whole pixels changes the place but not the size.
        picture.setX(100 + i);
        draw();
    }
    EXPECT_EQ(renderer.idleFontReleases(), 0u);

    // Growing, it is drawn at a new size each frame: cairo would keep a font with its glyphs for
    // each of them.
    for (int i = 0; i < 120; ++i) {
        // The scale runs from 1.00 to 2.19, a different size in each of the 120 frames.
        picture.setScale(1 + i / 100.0);
        draw();
    }
    EXPECT_GE(renderer.idleFontReleases(), 3u);
    // At most one release for each kMostGlyphScales new sizes, so fonts are not thrown away in
    // every frame.
    EXPECT_LE(renderer.idleFontReleases(), 120u / backend::Renderer::kMostGlyphScales);
    // The first loop left the picture at x = 159, and at scale 2.19 it covers 159 to 378 across
    // and 100 to 319 down. The probe at (210, 210) is therefore in its left part, at middle
    // height.
    const Pixel middle = pixel(100 + 110, 100 + 110);
    EXPECT_GT(middle.r, 150) << "the apple is not drawn after its fonts went: " << middle;
}

}  // namespace
