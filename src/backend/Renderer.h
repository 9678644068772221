// Draws the stage's display tree with cairo and pango into an image surface of any size: the stage
// scaled uniformly to fit and centred, black bars around it, everything drawn at the target's
// own resolution. Once the target holds a frame, only the areas the stage marks as changed are
// drawn again.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "backend/Cairo.h"
#include "backend/ImageCache.h"
#include "stage/Color.h"
#include "stage/Damage.h"
#include "stage/Geometry.h"
#include "stage/Graphics.h"

namespace stage {
class Clip;
class Module;
class Stage;
class TextField;
}  // namespace stage

namespace backend {

class WorkerPool;

class Renderer {
public:
    // The colour of the stage's own area, under everything drawn on it.
    static constexpr std::uint32_t kStageColor = 0xffffff;
    // Damaged areas smaller than this many pixels are drawn on the calling thread alone: waking
    // the others costs more than it gains.
    static constexpr double kThreadedPixels = 512 * 1024;
    // Glyphs drawn at more scales than this since cairo's idle fonts last went let them go (cairo
    // keeps 256, with every glyph they drew: megabytes for pictures).
    static constexpr std::size_t kMostGlyphScales = 32;

    // A rectangle of the target, in whole pixels.
    struct PixelRect {
        int x = 0, y = 0, width = 0, height = 0;
        bool operator==(const PixelRect&) const = default;
        stage::Rect rect() const { return {double(x), double(y), double(width), double(height)}; }
    };

    // `threads`: how many threads share the drawing of a frame, each drawing a band of rows;
    // 0 picks from the machine's cores.
    explicit Renderer(unsigned threads = 0);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws into `target`, an image surface, what changed since the last render: the areas of the
    // stage's damage, which it takes, and nothing outside them. The whole target is drawn when
    // `force` is set (a new surface, or one someone else painted over), on the first render and
    // when the stage or the target's size differ from the last one. Returns whether it drew;
    // drawnRects() tells where. Throws std::invalid_argument for a null, broken or non-image
    // surface; a surface with no pixels draws nothing.
    bool render(stage::Stage& stage, cairo_surface_t* target, bool force = false);
    // The areas of the target that the last render which drew painted, apart and in whole pixels.
    const std::vector<PixelRect>& drawnRects() const { return drawnRects_; }
    // How many threads shared the last render that drew.
    unsigned threadsUsed() const { return threadsUsed_; }
    // For measuring what damage saves: every render that has something to draw draws the whole
    // target.
    void setFullRedraw(bool on) { fullRedraw_ = on; }

    // The uniform scale and whole-pixel centring offset that fit the stage into a width × height
    // target.
    static stage::Transform fitStage(int width, int height);
    // The mapping of the last render (the identity before the first), and its inverse, for
    // mouse positions in the target's pixels.
    stage::Transform stageToPixels() const { return fit_; }
    stage::Point pixelsToStage(stage::Point pixels) const;

    // Text layouts kept: those of the fields the last render drew.
    std::size_t cachedLayouts() const { return layouts_.size(); }
    // Pictures laid out and kept: those the last render drew.
    std::size_t cachedPictures() const { return pictures_.size(); }

    // How often cairo's idle fonts were let go because glyphs had been drawn at many scales.
    std::size_t idleFontReleases() const { return idleFontReleases_; }
    // Small shapes kept drawn: those the last render showed, one for each form.
    std::size_t cachedSprites() const { return sprites_.size(); }

    // The pictures kept, for checks of what they cost.
    const ImageCache& images() const { return images_; }

private:
    // Antialiasing and rounding reach this far, in pixels, beyond a shape's exact box.
    static constexpr double kBoundsMargin = 2;
    // The outline a picture's word is framed in where the picture font cannot draw the picture.
    static constexpr std::uint32_t kPictureFrameColor = 0x2b2d42;
    static constexpr double kPictureFrameWidth = 3;

    // Glyphs of one font, positioned in the field's coordinates.
    struct GlyphRun {
        ScaledFontPtr font;
        std::vector<cairo_glyph_t> glyphs;
    };
    // A text field laid out by pango, and the glyphs taken from it so that drawing needs no pango
    // object (pango's are not safe to share between threads; cairo's fonts are).
    struct Layout {
        std::weak_ptr<const stage::Clip> clip;  // tells a clip that died from a new one at its address
        std::uint64_t revision = 0;
        LayoutPtr layout;
        std::vector<GlyphRun> runs;
        double offsetX = 0;  // where an unwrapped line starts for its alignment
        stage::Rect extent;  // ink and line boxes, in the field's coordinates
        stage::Rect caret;   // where the caret shows while the field has the focus
        std::uint64_t frame = 0;
    };
    // A small shape drawn once into premultiplied pixels of its own, which every tile it reaches
    // copies: cairo takes microseconds to fill a shape's antialiased edges, a copy far less. It is
    // kept while a shape of the same form stands on screen at the same fraction of a pixel; the
    // pixels are drawn once a tile needs them.
    struct Sprite {
        int width = 0, height = 0;
        std::vector<std::uint32_t> pixels;
        std::uint64_t frame = 0;  // the last render that showed it
    };
    // A shape's form as its sprite draws it: kind, box, outline, colours, and the mapping to the
    // sprite's pixels.
    struct SpriteKey {
        stage::Primitive::Kind kind;
        double sx, sy, tx, ty;
        stage::Rect box;
        double radius, strokeWidth;
        stage::Rgba fill, stroke;  // alpha 0 where there is none
        bool operator==(const SpriteKey&) const = default;
    };
    struct SpriteKeyHash {
        std::size_t operator()(const SpriteKey& k) const;
    };
    // Shapes that cover more than this share of the target (about 128 × 128 pixels at 1920 × 1080,
    // 256 × 256 at 3840 × 2160) are drawn in every tile they reach: the sprites of a page weigh
    // about what a few rows of the target do, at any size.
    static constexpr double kMostSpriteShare = 1.0 / 128;

    // One thing to draw, with everything it needs already resolved: placement in pixels, colours
    // through the colour transform and times the alpha, the image or the glyphs.
    struct Item {
        enum class Kind { Shape, Image, Text } kind = Kind::Shape;
        stage::Transform toPixels;
        stage::Rect pixels;  // the part of the target it may touch
        // Pixels it paints over whatever lies beneath, each fully covered by an opaque fill.
        std::optional<stage::Rect> hides;
        const stage::Primitive* shape = nullptr;
        std::optional<stage::Rgba> fill, stroke;
        SurfacePtr image;
        double alpha = 1;
        const Layout* text = nullptr;
        stage::Rgba color;
        std::optional<stage::Rect> caret;
        Sprite* sprite = nullptr;  // a shape drawn from its sprite, whose corner is at (spriteX, spriteY)
        int spriteX = 0, spriteY = 0;
    };
    // What a picture shows and the box it is fitted into.
    struct PictureKey {
        std::string emoji, word;
        double x, y, width, height;
        bool operator<(const PictureKey& o) const {
            return std::tie(emoji, word, x, y, width, height) < std::tie(o.emoji, o.word, o.x, o.y, o.width, o.height);
        }
    };
    // A picture as drawn: the picture font's glyphs fitted into its box, or, where that font cannot
    // draw it, its word in a frame. `glyphs.frame` is the last render that drew it.
    struct PictureArt {
        Layout glyphs;
        std::optional<stage::Primitive> frame;
    };

    void collect(const stage::Clip& clip, const stage::Transform& parent, double parentAlpha,
                 const stage::ColorTransform& parentColor, const stage::Clip* focus);
    void collectGraphics(const stage::Clip& clip, const stage::Transform& toPixels, double alpha,
                         const stage::ColorTransform& color);
    void collectText(const stage::Clip& clip, const stage::TextField& text, const stage::Transform& toPixels,
                     double alpha, const stage::ColorTransform& color, bool focused);
    Item& push(Item::Kind kind, const stage::Transform& toPixels, const stage::Rect& local);
    Layout& layoutFor(const stage::Clip& clip, const stage::TextField& text, const stage::Transform& toPixels);
    const PictureArt& pictureFor(const stage::Primitive& picture);
    // Notes that a clip of `module` draws glyphs, whose fonts cairo keeps after the render.
    void noteFontUser(const std::shared_ptr<stage::Module>& module);
    // Lets cairo's idle fonts go, with their glyphs, once a module that drew glyphs is unloaded.
    void releaseFontsOfUnloaded();
    // Notes the scale glyphs are drawn at: cairo makes a font, and keeps its glyphs, for each.
    void noteGlyphScale(const stage::Transform& toPixels);
    // Lets the idle fonts go once glyphs were drawn at many scales since they last went, as text
    // and pictures do while they grow or shrink, each frame at a new size.
    void releaseFontsOfPastScales();
    void collectPicture(const stage::Primitive& picture, const stage::Transform& toPixels, double alpha,
                        const stage::ColorTransform& color);
    // Adds an area of the target, given in pixels, to what this render draws.
    void damagePixels(const stage::Rect& pixels);
    // The pixels that a fill of `box`, rounded by `radius`, covers whole; empty when none are.
    static std::optional<stage::Rect> coveredWhole(const stage::Transform& toPixels, const stage::Rect& box,
                                                   double radius);
    static bool drawOutlineAsFills(cairo_t* cr, const Item& item, const stage::Rect& tile);
    // Draws a shape item, `area` being the part of the target that `cr` holds.
    static void drawShape(cairo_t* cr, const Item& item, const stage::Rect& area);
    // Round caps and joins, and the flattening of curves, as every shape is drawn.
    static void setShapeState(cairo_t* cr);
    // Maps an item's coordinates onto a part of the target whose corner is (left, top).
    static void setMatrix(cairo_t* cr, const stage::Transform& t, int left, int top);
    // Gives a rounded box or ellipse small enough its sprite, keeping the one it had.
    void keepSprite(Item& item);
    // Draws the sprites that these tiles need and that are not drawn yet.
    void drawSprites(const std::vector<PixelRect>& tiles);
    static void copySprite(cairo_t* cr, const Item& item, int left, int top);
    // The glyphs of a laid-out text, moved by (dx, dy), in the form drawing takes them.
    static void takeRuns(PangoLayout* layout, double dx, double dy, std::vector<GlyphRun>& runs);
    // Draws the part `at` of the target, which `tile` holds.
    void drawTile(cairo_surface_t* tile, const PixelRect& at) const;

    FontMapPtr fontMap_;
    PangoContextPtr context_;
    ImageCache images_;
    std::unordered_map<const stage::Clip*, Layout> layouts_;
    std::map<PictureKey, PictureArt> pictures_;
    std::unordered_map<SpriteKey, Sprite, SpriteKeyHash> sprites_;
    std::vector<std::weak_ptr<stage::Module>> fontUsers_;  // the modules whose clips drew glyphs
    std::set<std::pair<double, double>> glyphScales_;      // since the idle fonts last went
    std::size_t idleFontReleases_ = 0;
    std::vector<Item> items_;
    std::unique_ptr<WorkerPool> workers_;
    std::uint64_t frames_ = 0;

    stage::Transform fit_;
    std::weak_ptr<const stage::Clip> drawnStage_;
    int drawnWidth_ = 0, drawnHeight_ = 0;
    int width_ = 0, height_ = 0;  // of the target being drawn
    // This render's areas, in pixels: whole pixels, within the target, none overlapping another.
    stage::Damage pixelDamage_;
    bool drawingAll_ = false;
    std::vector<PixelRect> drawnRects_;
    unsigned threadsUsed_ = 0;
    bool fullRedraw_ = false;
};

}  // namespace backend
