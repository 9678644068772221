// What the renderer keeps for the text and pictures of a module goes when the learner leaves it:
// the pictures it laid out, and the fonts cairo keeps unused with every glyph they drew (colour
// pictures at screen size, which would otherwise pile up page after page).
#include <cairo.h>
#include <gtest/gtest.h>

#include "backend/IdleFonts.h"
#include "backend/Renderer.h"
#include "support/CourseDriver.h"

namespace {

using support::CourseDriver;

// A scaled font that no one holds, which cairo keeps among its unused ones until they are pushed
// out; it tells when it is freed.
class IdleFontProbe {
public:
    IdleFontProbe() {
        backend::FontFacePtr face(cairo_user_font_face_create());
        backend::FontOptionsPtr options(cairo_font_options_create());
        cairo_matrix_t size, identity;
        cairo_matrix_init_scale(&size, 17, 17);
        cairo_matrix_init_identity(&identity);
        cairo_scaled_font_t* font = cairo_scaled_font_create(face.get(), &size, &identity, options.get());
        cairo_scaled_font_set_user_data(font, &key_, &freed_, [](void* flag) { *static_cast<bool*>(flag) = true; });
        cairo_scaled_font_destroy(font);
    }
    bool freed() const { return freed_; }

private:
    static inline cairo_user_data_key_t key_;
    bool freed_ = false;
};

class GlyphCacheTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(c.openMenu());
        ASSERT_TRUE(c.openHost(2));  // unit 3's poster
        ASSERT_TRUE(c.clickTab(1));  // its practice page, with pictures to choose from
        draw();
        ASSERT_GT(renderer.cachedPictures(), 0u);
    }
    void draw() { ASSERT_TRUE(renderer.render(c.h.stage(), target.get(), true)); }
    // How many pictures a renderer that never drew before keeps for what the stage shows now.
    std::size_t picturesShown() {
        backend::Renderer fresh(1);
        fresh.render(c.h.stage(), target.get(), true);
        return fresh.cachedPictures();
    }

    CourseDriver c;
    backend::Renderer renderer;
    backend::SurfacePtr target{cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1920, 1080)};
};

TEST_F(GlyphCacheTest, PicturesOfAModuleLeftAreLetGo) {
    const std::size_t before = renderer.cachedPictures();
    ASSERT_TRUE(c.clickTab(2));
    draw();
    EXPECT_EQ(renderer.cachedPictures(), picturesShown()) << "the page left drew " << before;
    c.returnToMenu();
    draw();
    EXPECT_EQ(renderer.cachedPictures(), picturesShown());
}

TEST_F(GlyphCacheTest, UnusedFontsGoWhenAModuleIsLeftAndStayWhileItIsShown) {
    const IdleFontProbe kept;
    draw();
    c.h.advance(1);
    draw();
    EXPECT_FALSE(kept.freed()) << "fonts were let go while the page stayed";

    ASSERT_TRUE(c.clickTab(2));
    draw();
    EXPECT_TRUE(kept.freed()) << "cairo still keeps the fonts drawn before the page was left";
}

TEST(IdleFonts, ReleasingFreesEveryFontNoOneHolds) {
    const IdleFontProbe first, second;
    ASSERT_FALSE(first.freed());
    backend::releaseIdleFonts();
    EXPECT_TRUE(first.freed());
    EXPECT_TRUE(second.freed());
}

}  // namespace
