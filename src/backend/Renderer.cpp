#include "backend/Renderer.h"

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "backend/IdleFonts.h"
#include "backend/WorkerPool.h"
#include "stage/Module.h"
#include "stage/Stage.h"

namespace backend {

namespace {

// The tiles the target is drawn in: smaller ones draw less around a small change, but cost more in
// shapes that cross several of them.
constexpr int kTileWidth = 256;
constexpr int kTileRows = 64;

}  // namespace

Renderer::Renderer(unsigned threads)
    : fontMap_(pango_cairo_font_map_new()), context_(pango_font_map_create_context(fontMap_.get())) {
    // Unhinted metrics keep a layout the same in stage units at every target size, so one layout
    // serves whatever scale the stage is drawn at; glyphs are still drawn at the target's
    // resolution because cairo renders them through the current matrix.
    FontOptionsPtr options(cairo_font_options_create());
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context_.get(), options.get());
    pango_context_set_round_glyph_positions(context_.get(), FALSE);

    if (threads == 0) threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    workers_ = std::make_unique<WorkerPool>(threads - 1);
}

Renderer::~Renderer() = default;

stage::Transform Renderer::fitStage(int width, int height) {
    if (width <= 0 || height <= 0) return {0, 0, 0, 0};
    const double s = std::min(width / stage::Stage::kWidth, height / stage::Stage::kHeight);
    // Whole-pixel offsets keep the stage's edges, and everything aligned with them, sharp.
    return {s, s, std::round((width - stage::Stage::kWidth * s) / 2),
            std::round((height - stage::Stage::kHeight * s) / 2)};
}

stage::Point Renderer::pixelsToStage(stage::Point pixels) const {
    const auto inverse = fit_.inverted();
    return inverse ? inverse->apply(pixels) : pixels;
}

bool Renderer::render(stage::Stage& stage, cairo_surface_t* target, bool force) {
    if (!target || cairo_surface_status(target) != CAIRO_STATUS_SUCCESS)
        throw std::invalid_argument("Renderer::render: the target surface is null or broken");
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE)
        throw std::invalid_argument("Renderer::render: the target is not an image surface");
    const int width = cairo_image_surface_get_width(target), height = cairo_image_surface_get_height(target);
    const stage::Damage changed = stage.takeDamage();
    if (width <= 0 || height <= 0) return false;
    // A stage that died and a new one at its address are not the same stage.
    const bool fresh = drawnStage_.lock().get() != &stage || drawnWidth_ != width || drawnHeight_ != height;
    if (!force && !fresh && changed.empty()) return false;

    width_ = width;
    height_ = height;
    fit_ = fitStage(width, height);
    drawingAll_ = force || fresh || fullRedraw_;
    pixelDamage_.clear();
    if (drawingAll_)
        pixelDamage_.add({0, 0, static_cast<double>(width), static_cast<double>(height)});
    else
        for (const stage::Rect& r : changed.rects()) damagePixels(fit_.apply(r));
    ++frames_;
    items_.clear();
    images_.dropUnloaded();
    releaseFontsOfUnloaded();
    // Text laid out anew may reach further than the stage knew: collecting adds that to the damage.
    collect(stage, fit_, 1, stage::ColorTransform{}, stage.focus());
    for (Item& item : items_)
        if (item.kind == Item::Kind::Shape) keepSprite(item);
    if (pixelDamage_.empty()) {
        items_.clear();
        return false;
    }

    drawnRects_.clear();
    for (const stage::Rect& r : pixelDamage_.rects())
        drawnRects_.push_back(
            {static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width), static_cast<int>(r.height)});

    // The target is drawn in tiles that are always the same: cairo's antialiasing of a shape cut by
    // a tile's edges differs a little from that of the whole shape, so a pixel is only ever the same
    // as in a full render if it is drawn in the same tile. Damaged areas are drawn as the whole
    // tiles they touch. Each tile is a surface over the target's own pixels, so threads share no
    // cairo object.
    cairo_surface_flush(target);
    unsigned char* data = cairo_image_surface_get_data(target);
    const int stride = cairo_image_surface_get_stride(target);
    const cairo_format_t format = cairo_image_surface_get_format(target);
    // Tiles start inside a row only where a pixel is four bytes.
    const int tileWidth = format == CAIRO_FORMAT_ARGB32 || format == CAIRO_FORMAT_RGB24 ? kTileWidth : width;
    const int columns = (width + tileWidth - 1) / tileWidth, rows = (height + kTileRows - 1) / kTileRows;
    std::vector<bool> marked(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    for (const stage::Rect& r : pixelDamage_.rects())
        for (int row = static_cast<int>(r.y) / kTileRows; row * kTileRows < r.bottom(); ++row)
            for (int column = static_cast<int>(r.x) / tileWidth; column * tileWidth < r.right(); ++column)
                marked[static_cast<std::size_t>(row * columns + column)] = true;
    std::vector<PixelRect> tiles;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            if (marked[static_cast<std::size_t>(row * columns + column)]) {
                const int x = column * tileWidth, y = row * kTileRows;
                tiles.push_back({x, y, std::min(tileWidth, width - x), std::min(kTileRows, height - y)});
            }
    drawSprites(tiles);
    double area = 0;
    for (const PixelRect& t : tiles) area += static_cast<double>(t.width) * t.height;
    const int threads = area >= kThreadedPixels ? static_cast<int>(workers_->size()) + 1 : 1;
    auto drawOne = [&](int job) {
        const PixelRect& t = tiles[static_cast<std::size_t>(job)];
        SurfacePtr tile(cairo_image_surface_create_for_data(
            data + static_cast<std::ptrdiff_t>(t.y) * stride + static_cast<std::ptrdiff_t>(t.x) * 4, format, t.width,
            t.height, stride));
        drawTile(tile.get(), t);
    };
    if (threads == 1)
        for (std::size_t job = 0; job < tiles.size(); ++job) drawOne(static_cast<int>(job));
    else
        workers_->run(static_cast<int>(tiles.size()), drawOne);
    threadsUsed_ = static_cast<unsigned>(std::min<std::size_t>(static_cast<std::size_t>(threads), tiles.size()));
    cairo_surface_mark_dirty(target);

    items_.clear();  // lets go of this frame's images
    // Layouts of fields that were not drawn belong to clips gone or hidden, and so do pictures.
    std::erase_if(layouts_, [&](const auto& entry) { return entry.second.frame != frames_; });
    std::erase_if(pictures_, [&](const auto& entry) { return entry.second.glyphs.frame != frames_; });
    std::erase_if(sprites_, [&](const auto& entry) { return entry.second.frame != frames_; });
    releaseFontsOfPastScales();
    drawnStage_ = stage.weak_from_this();
    drawnWidth_ = width;
    drawnHeight_ = height;
    return true;
}

void Renderer::damagePixels(const stage::Rect& pixels) {
    // Antialiasing reaches a little beyond a shape's exact box; whole pixels keep the tiles marked
    // and the areas handed over exact.
    const double l = std::max(0.0, std::floor(pixels.x - kBoundsMargin));
    const double t = std::max(0.0, std::floor(pixels.y - kBoundsMargin));
    const double r = std::min(static_cast<double>(width_), std::ceil(pixels.right() + kBoundsMargin));
    const double b = std::min(static_cast<double>(height_), std::ceil(pixels.bottom() + kBoundsMargin));
    if (r > l && b > t) pixelDamage_.add({l, t, r - l, b - t});
}

void Renderer::noteFontUser(const std::shared_ptr<stage::Module>& module) {
    // The stage's own clips stay for good; a module already unloaded has been seen to go.
    if (!module || !module->loaded()) return;
    const auto same = [&](const std::weak_ptr<stage::Module>& w) {
        return !w.owner_before(module) && !module.owner_before(w);
    };
    if (std::none_of(fontUsers_.begin(), fontUsers_.end(), same)) fontUsers_.push_back(module);
}

void Renderer::releaseFontsOfUnloaded() {
    // The glyphs of a module's pages are kept by fonts no one holds once it is gone; a learner who
    // walks through the course would otherwise pile up those of every page seen.
    if (std::erase_if(fontUsers_, stage::goneOrUnloaded) == 0) return;
    releaseIdleFonts();
    glyphScales_.clear();
    // The glyphs were small blocks among others that stay, so the heap cannot shrink over them by
    // itself: their pages go back to the system here.
    malloc_trim(0);
}

void Renderer::noteGlyphScale(const stage::Transform& toPixels) { glyphScales_.emplace(toPixels.sx, toPixels.sy); }

void Renderer::releaseFontsOfPastScales() {
    if (glyphScales_.size() <= kMostGlyphScales) return;
    releaseIdleFonts();
    glyphScales_.clear();
    ++idleFontReleases_;
    malloc_trim(0);
}

}  // namespace backend
