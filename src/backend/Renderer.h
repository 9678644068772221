// Draws the stage's display tree with cairo and pango into an image surface of any size: the stage
// scaled uniformly to fit and centred, black bars around it, everything drawn at the target's
// own resolution.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "backend/Cairo.h"
#include "backend/ImageCache.h"
#include "stage/Color.h"
#include "stage/Geometry.h"
#include "stage/Graphics.h"

namespace stage {
class Clip;
class Stage;
class TextField;
}  // namespace stage

namespace backend {

class Renderer {
public:
    // The colour of the stage's own area, under everything drawn on it.
    static constexpr std::uint32_t kStageColor = 0xffffff;

    // `threads`: how many threads share the drawing of a frame, each drawing a band of rows;
    // 0 picks from the machine's cores.
    explicit Renderer(unsigned threads = 0);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws the whole stage into `target`, an image surface, unless nothing changed since the
    // last draw: the same stage at the same revision into a surface of the same size. Returns
    // whether it drew; `force` draws anyway (a new surface, or one someone else painted over).
    // Throws std::invalid_argument for a null, broken or non-image surface; a surface with no
    // pixels draws nothing.
    bool render(const stage::Stage& stage, cairo_surface_t* target, bool force = false);

    // The uniform scale and whole-pixel centring offset that fit the stage into a width × height
    // target.
    static stage::Transform fitStage(int width, int height);
    // The mapping of the last render (the identity before the first), and its inverse, for
    // mouse positions in the target's pixels.
    stage::Transform stageToPixels() const { return fit_; }
    stage::Point pixelsToStage(stage::Point pixels) const;

    // Text layouts kept: those of the fields the last render drew.
    std::size_t cachedLayouts() const { return layouts_.size(); }

private:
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
        std::uint64_t frame = 0;
    };
    // One thing to draw, with everything it needs already resolved: placement in pixels, colours
    // through the colour transform and times the alpha, the image or the glyphs.
    struct Item {
        enum class Kind { Shape, Image, Text } kind = Kind::Shape;
        stage::Transform toPixels;
        double top = 0, bottom = 0;  // the rows of the target it may touch
        const stage::Primitive* shape = nullptr;
        std::optional<stage::Rgba> fill, stroke;
        SurfacePtr image;
        double alpha = 1;
        const Layout* text = nullptr;
        stage::Rgba color;
        std::optional<stage::Rect> caret;
    };
    // A picture as drawn: the picture font's glyphs fitted into its box, or, where that font cannot
    // draw it, its word in a frame.
    struct PictureArt {
        Layout glyphs;
        std::optional<stage::Primitive> frame;
    };
    class Workers;

    void collect(const stage::Clip& clip, const stage::Transform& parent, double parentAlpha,
                 const stage::ColorTransform& parentColor, const stage::Clip* focus);
    void collectGraphics(const stage::Clip& clip, const stage::Transform& toPixels, double alpha,
                         const stage::ColorTransform& color);
    void collectText(const stage::Clip& clip, const stage::TextField& text, const stage::Transform& toPixels,
                     double alpha, const stage::ColorTransform& color, bool focused);
    Item& push(Item::Kind kind, const stage::Transform& toPixels, const stage::Rect& local);
    Layout& layoutFor(const stage::Clip& clip, const stage::TextField& text);
    const PictureArt& pictureFor(const stage::Primitive& picture);
    void collectPicture(const stage::Primitive& picture, const stage::Transform& toPixels, double alpha,
                        const stage::ColorTransform& color);
    static bool drawOpaqueFramedBox(cairo_t* cr, const Item& item);
    // The glyphs of a laid-out text, moved by (dx, dy), in the form drawing takes them.
    static void takeRuns(PangoLayout* layout, double dx, double dy, std::vector<GlyphRun>& runs);
    // Draws the rows [top, bottom) of the target, which `band` holds.
    void drawBand(cairo_surface_t* band, int top, int bottom) const;

    FontMapPtr fontMap_;
    PangoContextPtr context_;
    ImageCache images_;
    std::unordered_map<const stage::Clip*, Layout> layouts_;
    std::map<std::string, PictureArt> pictures_;  // by what they show and their box; few and small
    std::vector<Item> items_;
    std::unique_ptr<Workers> workers_;
    std::uint64_t frames_ = 0;

    stage::Transform fit_;
    const stage::Stage* drawnStage_ = nullptr;
    std::optional<std::uint64_t> drawnRevision_;
    int drawnWidth_ = 0, drawnHeight_ = 0;
};

}  // namespace backend
