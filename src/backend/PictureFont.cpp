/*
 * Shapes a picture's emoji in one font family, then inspects the resulting runs, since Pango may
 * substitute another font for some of them.
 */
#include "backend/PictureFont.h"

#include <glib.h>

#include <string_view>

namespace backend {

LayoutPtr pictureLayout(PangoContext* context, const std::string& emoji, double size) {
    LayoutPtr layout(pango_layout_new(context));
    FontDescriptionPtr font(pango_font_description_new());
    pango_font_description_set_family(font.get(), kPictureFont);
    // Absolute sizes ignore the font map's resolution: 40 stage units become 40960 Pango units.
    pango_font_description_set_absolute_size(font.get(), size * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), font.get());
    // Invalid UTF-8 leaves the layout empty, which drawnByPictureFont reports as false.
    if (g_utf8_validate(emoji.data(), static_cast<gssize>(emoji.size()), nullptr))
        pango_layout_set_text(layout.get(), emoji.data(), static_cast<int>(emoji.size()));
    return layout;
}

bool drawnByPictureFont(PangoLayout* layout) {
    bool drawn = false;
    LayoutIterPtr iter(pango_layout_get_iter(layout));
    do {
        PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter.get());
        // A null run ends a line; continue still evaluates the loop condition, so the iterator
        // advances.
        if (!run) continue;
        FontDescriptionPtr described(pango_font_describe(run->item->analysis.font));
        const char* family = pango_font_description_get_family(described.get());
        if (!family || g_ascii_strcasecmp(family, kPictureFont) != 0) return false;
        for (int i = 0; i < run->glyphs->num_glyphs; ++i) {
            const PangoGlyph g = run->glyphs->glyphs[i].glyph;
            if (g & PANGO_GLYPH_UNKNOWN_FLAG) return false;
            // Empty glyphs neither fail nor count: a layout holding nothing else yields false.
            drawn = drawn || g != PANGO_GLYPH_EMPTY;
        }
    } while (pango_layout_iter_next_run(iter.get()));
    return drawn;
}

}  // namespace backend
