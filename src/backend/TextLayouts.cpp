#include <algorithm>
#include <cstring>
#include <string>

#include "backend/PictureFont.h"
#include "backend/Renderer.h"
#include "stage/Clip.h"
#include "stage/ModuleParser.h"
#include "stage/TextField.h"
#include "stage/TextFormat.h"

namespace backend {

namespace {

// Asked for after the field's own font, so text still shows, in a known face, where that one is
// missing; fontconfig picks further fallbacks for characters neither has.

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

// `size`, or less where text laid out at that size would reach further than a module's text may.
double withinReach(const std::string& text, double size) {
    return std::min(size,
                    stage::kMaxTextReach / static_cast<double>(std::max<std::size_t>(1, stage::countCharacters(text))));
}

// The face a picture's word is written in where the picture font cannot draw the picture.
constexpr const char* kPictureWordFont = stage::kCourseFont;

}  // namespace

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
    const std::string family = format.font.empty() ? stage::kFallbackFont : format.font + "," + stage::kFallbackFont;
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
    // elsewhere, so it is drawn too, and the stage is told where this one reaches.
    const stage::Rect reach = l.extent.united(l.caret);
    if (!drawingAll_) damagePixels(toPixels.apply(reach));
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
    PictureKey key{p.emoji, p.word, box.x, box.y, box.width, box.height};
    const auto found = pictures_.find(key);
    if (found != pictures_.end()) {
        found->second.glyphs.frame = frames_;
        return found->second;
    }
    PictureArt& art = pictures_[std::move(key)];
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
    pango_font_description_set_family(font.get(), (std::string(kPictureWordFont) + "," + stage::kFallbackFont).c_str());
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

}  // namespace backend
