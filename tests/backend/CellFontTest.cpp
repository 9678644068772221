// The word-search cells' font: pango gives their letters the handwriting face the page asks for
// where it is installed, and otherwise Comic Neue, never the renderer's last fallback.
#include <gtest/gtest.h>

#include <string>

#include "backend/Cairo.h"
#include "exercises/other/WordSearch.h"

namespace {

// The family pango picks for the letter "a" in `families`, bold at 30 as the cells are drawn.
std::string familyFor(const std::string& families) {
    backend::FontMapPtr fonts(pango_cairo_font_map_new());
    backend::PangoContextPtr context(pango_font_map_create_context(fonts.get()));
    backend::FontDescriptionPtr want(pango_font_description_new());
    pango_font_description_set_family(want.get(), (families + ",DejaVu Sans").c_str());
    pango_font_description_set_weight(want.get(), PANGO_WEIGHT_BOLD);
    pango_font_description_set_absolute_size(want.get(), 30 * PANGO_SCALE);
    PangoFont* font = pango_font_map_load_font(fonts.get(), context.get(), want.get());
    if (!font) return {};
    backend::FontDescriptionPtr got(pango_font_describe(font));
    g_object_unref(font);
    return pango_font_description_get_family(got.get());
}

TEST(CellFont, AsksForTheHandwritingFaceAndFallsBackToComicNeue) {
    const std::string cells = exercises::WordSearch::kCellFont;
    ASSERT_EQ(cells.rfind("Sassoon Infant Std,", 0), 0u);
    const std::string family = familyFor(cells);
    EXPECT_TRUE(family == "Sassoon Infant Std" || family == "Comic Neue") << family;
}

}  // namespace
