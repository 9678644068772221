// Every picture the course content names is drawn by the installed picture font: pango finds each
// of its glyphs in that font, none unknown and none taken from a fallback font.
#include <gtest/gtest.h>

#include "CourseSource.h"
#include "backend/PictureFont.h"

namespace {

TEST(PictureFont, DrawsEveryPictureTheContentNames) {
    content::Problems problems;
    const content::CourseSource course = content::CourseSource::read(COURSE_CONTENT_DIR, problems);
    ASSERT_TRUE(problems.empty()) << problems.text();
    ASSERT_FALSE(course.pictures().empty());

    backend::FontMapPtr fonts(pango_cairo_font_map_new());
    backend::PangoContextPtr context(pango_font_map_create_context(fonts.get()));
    for (const auto& [name, picture] : course.pictures()) {
        if (picture.emoji.empty()) continue;  // a publisher's own image
        const backend::LayoutPtr layout = backend::pictureLayout(context.get(), picture.emoji, 100);
        EXPECT_TRUE(backend::drawnByPictureFont(layout.get()))
            << "picture " << name << " (" << picture.emoji << ") is not drawn by " << backend::kPictureFont;
    }
}

TEST(PictureFont, TellsAMissingGlyphAndAnotherFontsGlyph) {
    backend::FontMapPtr fonts(pango_cairo_font_map_new());
    backend::PangoContextPtr context(pango_font_map_create_context(fonts.get()));
    EXPECT_FALSE(backend::drawnByPictureFont(backend::pictureLayout(context.get(), "\uE000", 100).get()));
    EXPECT_FALSE(backend::drawnByPictureFont(backend::pictureLayout(context.get(), "cat", 100).get()));
    EXPECT_TRUE(backend::drawnByPictureFont(backend::pictureLayout(context.get(), "\U0001F408", 100).get()));
}

}  // namespace
