#include "backend/Renderer.h"

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <numbers>
#include <stdexcept>
#include <thread>

#include "backend/IdleFonts.h"
#include "backend/PictureFont.h"
#include "stage/Module.h"
#include "stage/ModuleParser.h"
#include "stage/Stage.h"

namespace backend {

namespace {

// Asked for after the field's own font, so text still shows, in a known face, where that one is
// missing; fontconfig picks further fallbacks for characters neither has.
constexpr const char* kFallbackFont = "DejaVu Sans";
constexpr double kPi = std::numbers::pi;
// The tiles the target is drawn in: smaller ones draw less around a small change, but cost more in
// shapes that cross several of them.
constexpr int kTileWidth = 256;
constexpr int kTileRows = 64;
// Antialiasing and rounding reach this far, in pixels, beyond a shape's exact box.
constexpr double kBoundsMargin = 2;

void setMatrix(cairo_t* cr, const stage::Transform& t, int left, int top) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.sx, 0, 0, t.sy, t.tx - left, t.ty - top);
    cairo_set_matrix(cr, &m);
}

void roundRectPath(cairo_t* cr, const stage::Rect& r, double radius) {
    radius = std::min({radius, std::abs(r.width) / 2, std::abs(r.height) / 2});
    if (radius <= 0) {
        cairo_rectangle(cr, r.x, r.y, r.width, r.height);
        return;
    }
    const double l = std::min(r.x, r.right()), t = std::min(r.y, r.bottom());
    const double rr = std::max(r.x, r.right()), b = std::max(r.y, r.bottom());
    cairo_new_sub_path(cr);
    cairo_arc(cr, rr - radius, t + radius, radius, -kPi / 2, 0);
    cairo_arc(cr, rr - radius, b - radius, radius, 0, kPi / 2);
    cairo_arc(cr, l + radius, b - radius, radius, kPi / 2, kPi);
    cairo_arc(cr, l + radius, t + radius, radius, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

// The path is built in a unit circle's coordinates and kept in device space, so the stroke width
// stays that of the clip.
void ellipsePath(cairo_t* cr, const stage::Rect& r) {
    cairo_matrix_t saved;
    cairo_get_matrix(cr, &saved);
    cairo_translate(cr, r.x + r.width / 2, r.y + r.height / 2);
    cairo_scale(cr, std::abs(r.width) / 2, std::abs(r.height) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_close_path(cr);
    cairo_set_matrix(cr, &saved);
}

void shapePath(cairo_t* cr, const stage::Primitive& p) {
    using Kind = stage::Primitive::Kind;
    switch (p.kind) {
    case Kind::Rect:
        cairo_rectangle(cr, p.box.x, p.box.y, p.box.width, p.box.height);
        break;
    case Kind::RoundRect:
        roundRectPath(cr, p.box, p.radius);
        break;
    case Kind::Ellipse:
        ellipsePath(cr, p.box);
        break;
    case Kind::Path:
        cairo_move_to(cr, p.points[0].x, p.points[0].y);
        // A lone point is a dot: a zero-length line still gets its round caps.
        if (p.points.size() == 1) cairo_line_to(cr, p.points[0].x, p.points[0].y);
        for (std::size_t i = 1; i < p.points.size(); ++i) cairo_line_to(cr, p.points[i].x, p.points[i].y);
        break;
    case Kind::Image:
    case Kind::Picture:
        break;
    }
}

void setSource(cairo_t* cr, const stage::Rgba& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

// `c` through the colour transform, its alpha times the clip's; empty when that leaves nothing
// to see.
std::optional<stage::Rgba> shown(const stage::Rgba& c, double alpha, const stage::ColorTransform& color) {
    stage::Rgba out = color.apply(c);
    out.a *= alpha;
    if (!(out.a > 0)) return std::nullopt;
    return out;
}

stage::Rect fromPango(const PangoRectangle& r) {
    return {static_cast<double>(r.x) / PANGO_SCALE, static_cast<double>(r.y) / PANGO_SCALE,
            static_cast<double>(r.width) / PANGO_SCALE, static_cast<double>(r.height) / PANGO_SCALE};
}

// The ink and logical boxes of a layout, in its own coordinates.
std::pair<stage::Rect, stage::Rect> extentsOf(PangoLayout* layout) {
    PangoRectangle inkBox, logicalBox;
    pango_layout_get_extents(layout, &inkBox, &logicalBox);
    return {fromPango(inkBox), fromPango(logicalBox)};
}

// Whether cairo can draw through the mapping: finite, and with a determinant it can invert (a
// singular one, of a zero scale, draws nothing anyway).
bool drawable(const stage::Transform& t) {
    const double determinant = t.sx * t.sy;
    return std::isfinite(determinant) && determinant != 0 && std::isfinite(t.tx) && std::isfinite(t.ty);
}

// `size`, or less where text laid out at that size would reach further than a module's text may.
double withinReach(const std::string& text, double size) {
    return std::min(size,
                    stage::kMaxTextReach / static_cast<double>(std::max<std::size_t>(1, stage::countCharacters(text))));
}

// The outline a picture's word is framed in where the picture font cannot draw the picture.
constexpr std::uint32_t kPictureFrameColor = 0x2b2d42;
constexpr double kPictureFrameWidth = 3;
constexpr const char* kPictureWordFont = "Comic Neue";

}  // namespace

// Threads that wait for a frame and then take tiles to draw until none is left; the calling
// thread draws tiles too.
class Renderer::Workers {
public:
    explicit Workers(unsigned count) {
        for (unsigned i = 0; i < count; ++i) threads_.emplace_back([this](std::stop_token stop) { loop(stop); });
    }
    unsigned size() const { return static_cast<unsigned>(threads_.size()); }

    // Runs task(i) for every i in [0, n) and returns when all have run.
    void run(int n, const std::function<void(int)>& task) {
        std::unique_lock lock(mutex_);
        task_ = &task;
        jobs_ = n;
        next_ = 0;
        finished_ = 0;
        ++generation_;
        wake_.notify_all();
        work(lock);
        done_.wait(lock, [&] { return finished_ == jobs_; });
        task_ = nullptr;
    }

private:
    void loop(const std::stop_token& stop) {
        std::unique_lock lock(mutex_);
        std::uint64_t seen = generation_;
        while (wake_.wait(lock, stop, [&] { return generation_ != seen; })) {
            seen = generation_;
            work(lock);
        }
    }
    void work(std::unique_lock<std::mutex>& lock) {
        while (task_ && next_ < jobs_) {
            const int job = next_++;
            const auto* task = task_;
            lock.unlock();
            (*task)(job);
            lock.lock();
            if (++finished_ == jobs_) done_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::condition_variable_any done_;
    const std::function<void(int)>* task_ = nullptr;
    int jobs_ = 0, next_ = 0, finished_ = 0;
    std::uint64_t generation_ = 0;
    std::vector<std::jthread> threads_;  // last, so the threads stop and join before the rest goes
};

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
    workers_ = std::make_unique<Workers>(threads - 1);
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

// --- the display list, built on the calling thread ---

void Renderer::collect(const stage::Clip& clip, const stage::Transform& parent, double parentAlpha,
                       const stage::ColorTransform& parentColor, const stage::Clip* focus) {
    if (!clip.visible()) return;
    const double alpha = parentAlpha * std::clamp(clip.alpha(), 0.0, 1.0);
    if (!(alpha > 0)) return;
    const stage::Transform toPixels = parent.after(clip.transform());
    // Scales multiplied through nested instances may leave the range of doubles, or a mapping
    // cairo cannot invert, which would spoil the rest of a tile's drawing: such a clip is too
    // large or too small to show.
    if (!drawable(toPixels)) return;
    const stage::ColorTransform color = parentColor.after(clip.colorTransform());

    collectGraphics(clip, toPixels, alpha, color);
    if (const stage::TextField* text = clip.text()) collectText(clip, *text, toPixels, alpha, color, focus == &clip);
    for (const auto& child : clip.children()) collect(*child, toPixels, alpha, color, focus);
}

Renderer::Item& Renderer::push(Item::Kind kind, const stage::Transform& toPixels, const stage::Rect& local) {
    Item& item = items_.emplace_back();
    item.kind = kind;
    item.toPixels = toPixels;
    item.pixels = stage::grow(toPixels.apply(local), kBoundsMargin);
    return item;
}

void Renderer::collectGraphics(const stage::Clip& clip, const stage::Transform& toPixels, double alpha,
                               const stage::ColorTransform& color) {
    const std::filesystem::path& appDir = clip.stage().appDir();
    for (const stage::Primitive& p : clip.graphics().primitives()) {
        using Kind = stage::Primitive::Kind;
        if (p.kind == Kind::Picture) {
            noteFontUser(clip.module());
            collectPicture(p, toPixels, alpha, color);
            continue;
        }
        if (p.kind == Kind::Image) {
            if (p.box.width <= 0 || p.box.height <= 0 || p.image.empty()) continue;
            cairo_surface_t* image = images_.get(appDir, p.image, color, clip.module());
            if (!image) continue;
            Item& item = push(Item::Kind::Image, toPixels, p.box);
            item.shape = &p;
            item.image.reset(cairo_surface_reference(image));
            item.alpha = alpha;
            continue;
        }
        if (p.kind == Kind::Path ? p.points.empty()
                                 : (p.kind == Kind::Ellipse && (p.box.width == 0 || p.box.height == 0)))
            continue;
        auto fill = p.fill ? shown(p.fill->color, alpha, color) : std::nullopt;
        auto stroke = p.stroke && p.stroke->width > 0 ? shown(p.stroke->color, alpha, color) : std::nullopt;
        if (!fill && !stroke) continue;
        const stage::Rect box = p.kind == Kind::Path ? stage::pointsBox(p.points) : p.box;
        Item& item = push(Item::Kind::Shape, toPixels, stroke ? stage::grow(box, p.stroke->width / 2) : box);
        item.shape = &p;
        item.fill = fill;
        item.stroke = stroke;
        if (fill && fill->a >= 1 && (p.kind == Kind::Rect || p.kind == Kind::RoundRect)) {
            // A rounded box fully covers its box less the corners' reach on one axis; the plain box
            // less that on both is a part of it, and a pixel away from every edge is covered whole.
            const stage::Rect pixels = toPixels.apply(stage::normalized(p.box));
            const double rx = p.kind == Kind::RoundRect ? p.radius * std::abs(toPixels.sx) : 0;
            const double ry = p.kind == Kind::RoundRect ? p.radius * std::abs(toPixels.sy) : 0;
            const stage::Rect inner{pixels.x + rx + 1, pixels.y + ry + 1, pixels.width - 2 * rx - 2,
                                    pixels.height - 2 * ry - 2};
            if (!inner.empty()) item.hides = inner;
        }
    }
}

void Renderer::collectText(const stage::Clip& clip, const stage::TextField& text, const stage::Transform& toPixels,
                           double alpha, const stage::ColorTransform& color, bool focused) {
    if (!(text.format().size > 0)) return;
    const auto ink = shown(stage::rgb(text.format().color), alpha, color);
    if (!ink) return;
    noteFontUser(clip.module());
    const Layout& l = layoutFor(clip, text, toPixels);
    const std::optional<stage::Rect> caret = focused && text.input() ? std::optional(l.caret) : std::nullopt;
    Item& item = push(Item::Kind::Text, toPixels, caret ? l.extent.united(*caret) : l.extent);
    item.text = &l;
    item.color = *ink;
    item.caret = caret;
}

Renderer::Layout& Renderer::layoutFor(const stage::Clip& clip, const stage::TextField& text,
                                      const stage::Transform& toPixels) {
    Layout& l = layouts_[&clip];
    l.frame = frames_;
    if (l.layout && !l.clip.expired() && l.revision == text.revision()) return l;

    l.clip = clip.weak_from_this();
    l.revision = text.revision();
    l.layout.reset(pango_layout_new(context_.get()));
    PangoLayout* layout = l.layout.get();
    const stage::TextFormat& format = text.format();

    FontDescriptionPtr font(pango_font_description_new());
    const std::string family = format.font.empty() ? kFallbackFont : format.font + "," + kFallbackFont;
    pango_font_description_set_family(font.get(), family.c_str());
    pango_font_description_set_absolute_size(font.get(), format.size * PANGO_SCALE);
    pango_font_description_set_weight(font.get(), format.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(layout, font.get());

    // Pango takes UTF-8 only; broken bytes show as replacement characters.
    const std::string& s = text.text();
    if (g_utf8_validate(s.data(), static_cast<gssize>(s.size()), nullptr)) {
        pango_layout_set_text(layout, s.data(), static_cast<int>(s.size()));
    } else {
        std::unique_ptr<gchar, decltype(&g_free)> valid(g_utf8_make_valid(s.data(), static_cast<gssize>(s.size())),
                                                        &g_free);
        pango_layout_set_text(layout, valid.get(), -1);
    }

    pango_layout_set_alignment(layout, format.align == stage::TextAlign::Center  ? PANGO_ALIGN_CENTER
                                       : format.align == stage::TextAlign::Right ? PANGO_ALIGN_RIGHT
                                                                                 : PANGO_ALIGN_LEFT);
    if (text.multiline()) {
        pango_layout_set_width(layout, static_cast<int>(text.width() * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    PangoRectangle inkBox, logicalBox;
    pango_layout_get_extents(layout, &inkBox, &logicalBox);
    const stage::Rect logical = fromPango(logicalBox);
    // Without a width nothing wraps, and the line is placed in the box by hand.
    l.offsetX = 0;
    if (!text.multiline()) {
        if (format.align == stage::TextAlign::Center)
            l.offsetX = (text.width() - logical.width) / 2 - logical.x;
        else if (format.align == stage::TextAlign::Right)
            l.offsetX = text.width() - logical.width - logical.x;
    }
    l.extent = fromPango(inkBox).united(logical);
    l.extent.x += l.offsetX;
    PangoRectangle end;
    pango_layout_get_cursor_pos(layout, static_cast<int>(std::strlen(pango_layout_get_text(layout))), &end, nullptr);
    const stage::Rect at = fromPango(end);
    l.caret = stage::Rect{l.offsetX + at.x, at.y, std::max(1.0, format.size / 16), at.height};

    // The stage marked the old text's area by what it was told last time; the new one may reach
    // elsewhere, so both are drawn, and the stage is told where this one reaches.
    const stage::Rect reach = l.extent.united(l.caret);
    if (!drawingAll_) {
        if (const auto& before = text.drawnExtent()) damagePixels(toPixels.apply(*before));
        damagePixels(toPixels.apply(reach));
    }
    text.setDrawnExtent(reach);

    takeRuns(layout, l.offsetX, 0, l.runs);
    return l;
}

void Renderer::takeRuns(PangoLayout* layout, double dx, double dy, std::vector<GlyphRun>& runs) {
    runs.clear();
    LayoutIterPtr iter(pango_layout_get_iter(layout));
    do {
        PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter.get());
        if (!run) continue;  // the end of a line
        cairo_scaled_font_t* scaled = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(run->item->analysis.font));
        if (!scaled) continue;
        PangoRectangle runBox;
        pango_layout_iter_get_run_extents(iter.get(), nullptr, &runBox);
        // Pango's units are ints; sums of them are taken in doubles, which hold any of them exactly
        // and cannot overflow however long the run.
        const double baseline = pango_layout_iter_get_baseline(iter.get());
        GlyphRun out;
        out.font.reset(cairo_scaled_font_reference(scaled));
        double x = runBox.x;
        for (int i = 0; i < run->glyphs->num_glyphs; ++i) {
            const PangoGlyphInfo& g = run->glyphs->glyphs[i];
            // Empty glyphs and those of characters no font has draw nothing.
            if (g.glyph != PANGO_GLYPH_EMPTY && !(g.glyph & PANGO_GLYPH_UNKNOWN_FLAG))
                out.glyphs.push_back({g.glyph, dx + (x + g.geometry.x_offset) / PANGO_SCALE,
                                      dy + (baseline + g.geometry.y_offset) / PANGO_SCALE});
            x += g.geometry.width;
        }
        if (!out.glyphs.empty()) runs.push_back(std::move(out));
    } while (pango_layout_iter_next_run(iter.get()));
}

const Renderer::PictureArt& Renderer::pictureFor(const stage::Primitive& p) {
    const stage::Rect box = stage::normalized(p.box);
    std::string key = p.emoji + '\x1f' + p.word;
    for (double v : {box.x, box.y, box.width, box.height}) key += '\x1f' + std::to_string(v);
    const auto found = pictures_.find(key);
    if (found != pictures_.end()) {
        found->second.glyphs.frame = frames_;
        return found->second;
    }
    PictureArt& art = pictures_[key];
    art.glyphs.extent = box;
    art.glyphs.frame = frames_;

    // Laid out once, then again at the size whose ink fills the box with a small margin. Neither
    // size lets the text reach further than a module's text may.
    const double margin = 0.92;
    double size = withinReach(p.emoji, std::min(box.width, box.height) * 0.8);
    if (size > 0) {
        LayoutPtr emoji = pictureLayout(context_.get(), p.emoji, size);
        if (drawnByPictureFont(emoji.get())) {
            const stage::Rect ink = extentsOf(emoji.get()).first;
            if (ink.width > 0 && ink.height > 0) {
                size = withinReach(p.emoji,
                                   size * std::min(box.width * margin / ink.width, box.height * margin / ink.height));
                emoji = pictureLayout(context_.get(), p.emoji, size);
                const stage::Rect fitted = extentsOf(emoji.get()).first;
                takeRuns(emoji.get(), box.x + (box.width - fitted.width) / 2 - fitted.x,
                         box.y + (box.height - fitted.height) / 2 - fitted.y, art.glyphs.runs);
                art.glyphs.layout = std::move(emoji);
                return art;
            }
        }
    }

    stage::Primitive frame;
    frame.kind = stage::Primitive::Kind::RoundRect;
    const double inset = kPictureFrameWidth / 2;
    frame.box = {box.x + inset, box.y + inset, std::max(0.0, box.width - 2 * inset),
                 std::max(0.0, box.height - 2 * inset)};
    frame.radius = std::min(box.width, box.height) * 0.12;
    frame.stroke = stage::LineStyle{kPictureFrameWidth, stage::rgb(kPictureFrameColor)};
    art.frame = frame;

    LayoutPtr word(pango_layout_new(context_.get()));
    FontDescriptionPtr font(pango_font_description_new());
    pango_font_description_set_family(font.get(), (std::string(kPictureWordFont) + "," + kFallbackFont).c_str());
    pango_font_description_set_weight(font.get(), PANGO_WEIGHT_BOLD);
    const auto setSize = [&](double s) {
        pango_font_description_set_absolute_size(font.get(), s * PANGO_SCALE);
        pango_layout_set_font_description(word.get(), font.get());
    };
    if (g_utf8_validate(p.word.data(), static_cast<gssize>(p.word.size()), nullptr))
        pango_layout_set_text(word.get(), p.word.data(), static_cast<int>(p.word.size()));
    size = withinReach(p.word, std::max(1.0, box.height * 0.3));
    setSize(size);
    const double room = box.width * 0.84;
    if (const stage::Rect logical = extentsOf(word.get()).second; logical.width > room)
        setSize(std::max(1.0, size * room / logical.width));
    const stage::Rect logical = extentsOf(word.get()).second;
    takeRuns(word.get(), box.x + (box.width - logical.width) / 2 - logical.x,
             box.y + (box.height - logical.height) / 2 - logical.y, art.glyphs.runs);
    art.glyphs.layout = std::move(word);
    return art;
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
    // The glyphs were small blocks among others that stay, so the heap cannot shrink over them by
    // itself: their pages go back to the system here.
    malloc_trim(0);
}

void Renderer::collectPicture(const stage::Primitive& p, const stage::Transform& toPixels, double alpha,
                              const stage::ColorTransform& color) {
    if (p.box.width == 0 || p.box.height == 0) return;
    const PictureArt& art = pictureFor(p);
    if (art.frame) {
        if (auto stroke = shown(art.frame->stroke->color, alpha, color)) {
            Item& item = push(Item::Kind::Shape, toPixels, stage::grow(art.frame->box, kPictureFrameWidth / 2));
            item.shape = &*art.frame;
            item.stroke = stroke;
        }
    }
    // Colour glyphs keep their own colours; the ink only carries the alpha for them.
    const auto ink = shown(stage::rgb(kPictureFrameColor), alpha, color);
    if (!ink || art.glyphs.runs.empty()) return;
    Item& item = push(Item::Kind::Text, toPixels, art.glyphs.extent);
    item.text = &art.glyphs;
    item.color = *ink;
}

// --- drawing, tile by tile ---

// A filled rectangle or rounded rectangle with an opaque fill and an opaque outline, drawn as two
// fills: the outline's outer edge in the outline's colour, then its inner edge in the fill's.
// With round joins those edges are rounded rectangles themselves, so the pixels are those of a
// fill and a stroke, and cairo fills several times faster than it strokes.
bool Renderer::drawOpaqueFramedBox(cairo_t* cr, const Item& item) {
    const stage::Primitive& p = *item.shape;
    using Kind = stage::Primitive::Kind;
    if ((p.kind != Kind::Rect && p.kind != Kind::RoundRect) || !item.fill || !item.stroke || item.fill->a < 1 ||
        item.stroke->a < 1)
        return false;
    const stage::Rect box = stage::normalized(p.box);
    const double half = p.stroke->width / 2;
    const double radius = p.kind == Kind::RoundRect ? std::min({p.radius, box.width / 2, box.height / 2}) : 0;
    setSource(cr, *item.stroke);
    roundRectPath(cr, stage::grow(box, half), radius + half);
    cairo_fill(cr);
    const stage::Rect inner = stage::grow(box, -half);
    if (inner.width > 0 && inner.height > 0) {
        setSource(cr, *item.fill);
        roundRectPath(cr, inner, std::max(0.0, radius - half));
        cairo_fill(cr);
    }
    return true;
}

void Renderer::drawTile(cairo_surface_t* tile, const PixelRect& at) const {
    const int left = at.x, top = at.y;
    const stage::Rect area{static_cast<double>(at.x), static_cast<double>(at.y), static_cast<double>(at.width),
                           static_cast<double>(at.height)};
    CairoPtr owner(cairo_create(tile));
    cairo_t* cr = owner.get();

    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);

    // Nothing drawn off the stage reaches the bars. The clip is kept to whole pixels because
    // cairo clips to a pixel-aligned box without a mask.
    const double stageLeft = std::round(fit_.tx), stageRight = std::round(fit_.tx + stage::Stage::kWidth * fit_.sx);
    const double stageTop = std::round(fit_.ty), stageBottom = std::round(fit_.ty + stage::Stage::kHeight * fit_.sy);
    cairo_rectangle(cr, stageLeft - left, stageTop - top, stageRight - stageLeft, stageBottom - stageTop);
    cairo_clip(cr);
    setSource(cr, stage::rgb(kStageColor));
    cairo_paint(cr);

    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Curves flattened to within a quarter pixel look the same and cost less to fill.
    cairo_set_tolerance(cr, 0.25);
    // What lies under an opaque box that covers the whole tile cannot show: drawing starts there.
    // Its pixels are the same either way, since each of them is painted over in full.
    std::size_t first = 0;
    for (std::size_t i = items_.size(); i-- > 0;) {
        const std::optional<stage::Rect>& hides = items_[i].hides;
        if (hides && hides->x <= area.x && hides->y <= area.y && hides->right() >= area.right() &&
            hides->bottom() >= area.bottom()) {
            first = i;
            break;
        }
    }
    for (std::size_t i = first; i < items_.size(); ++i) {
        const Item& item = items_[i];
        if (!item.pixels.overlaps(area)) continue;
        setMatrix(cr, item.toPixels, left, top);
        switch (item.kind) {
        case Item::Kind::Shape:
            if (drawOpaqueFramedBox(cr, item)) break;
            shapePath(cr, *item.shape);
            // cairo closes open subpaths for filling only, so a path's line stays open.
            if (item.fill) {
                setSource(cr, *item.fill);
                cairo_fill_preserve(cr);
            }
            if (item.stroke) {
                setSource(cr, *item.stroke);
                cairo_set_line_width(cr, item.shape->stroke->width);
                cairo_stroke_preserve(cr);
            }
            cairo_new_path(cr);
            break;
        case Item::Kind::Image: {
            const stage::Rect& box = item.shape->box;
            const int iw = cairo_image_surface_get_width(item.image.get());
            const int ih = cairo_image_surface_get_height(item.image.get());
            cairo_save(cr);
            cairo_rectangle(cr, box.x, box.y, box.width, box.height);
            cairo_clip(cr);
            cairo_translate(cr, box.x, box.y);
            cairo_scale(cr, box.width / iw, box.height / ih);
            cairo_set_source_surface(cr, item.image.get(), 0, 0);
            // Edge pixels repeat outwards so a scaled picture does not fade at its border.
            cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_paint_with_alpha(cr, item.alpha);
            cairo_restore(cr);
            break;
        }
        case Item::Kind::Text:
            setSource(cr, item.color);
            for (const GlyphRun& run : item.text->runs) {
                cairo_set_scaled_font(cr, run.font.get());
                cairo_show_glyphs(cr, run.glyphs.data(), static_cast<int>(run.glyphs.size()));
            }
            if (item.caret) {
                cairo_rectangle(cr, item.caret->x, item.caret->y, item.caret->width, item.caret->height);
                cairo_fill(cr);
            }
            break;
        }
    }
}

}  // namespace backend
