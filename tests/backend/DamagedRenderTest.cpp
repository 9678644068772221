// Drawing only the damaged areas leaves the target exactly as drawing everything would: one
// renderer draws each frame from the stage's damage, another draws the whole stage, and the two
// surfaces are compared pixel for pixel, on scenes made for it and on every kind of page the
// course shows.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "backend/Renderer.h"
#include "exercises/LineFixture.h"
#include "stage/Stage.h"
#include "support/CourseDriver.h"
#include "support/Harness.h"

namespace {

using stage::Clip;

// Not the stage's own size, and not a whole multiple of it, so stage areas land between pixels.
constexpr int kWidth = 1100, kHeight = 700;

// Cairo keeps an RGB24 pixel in four bytes and leaves the top one unused, so code that compares
// these surfaces must look at the low 24 bits alone.
backend::SurfacePtr makeSurface() {
    return backend::SurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight));
}

// The damaged renderer draws after every tick and every input, as the program's loop does; the
// full one only where the two are compared.
class TwoRenders {
public:
    // Keeps a reference, so the stage must outlive this object.
    explicit TwoRenders(stage::Stage& stage) : stage_(stage) {}

    // The renderer returns false when nothing changed, so frames_ counts real drawings and not
    // calls. The still-page test rests on that difference.
    void draw() {
        if (damaged_.render(stage_, a_.get())) ++frames_;
    }
    // Compares the two targets; `at` names the moment in a failure.
    void compare(const std::string& at) {
        // Pending damage has to reach a_ first. Otherwise a change not yet drawn there would count
        // as a wrong pixel.
        draw();
        full_.render(stage_, b_.get(), true);
        ++compared_;
        // One stride serves both surfaces, since they share format and width.
        const int stride = cairo_image_surface_get_stride(a_.get());
        const unsigned char* pa = cairo_image_surface_get_data(a_.get());
        const unsigned char* pb = cairo_image_surface_get_data(b_.get());
        int differing = 0, most = 0;
        std::optional<stage::Rect> where;
        for (int y = 0; y < kHeight; ++y) {
            const auto* ra = reinterpret_cast<const std::uint32_t*>(pa + y * stride);
            const auto* rb = reinterpret_cast<const std::uint32_t*>(pb + y * stride);
            // Equal rows are passed over at once, 1100 pixels of 4 bytes each, without any padding
            // at the row's end. A row that differs in the unused bytes alone goes on to the masked
            // test below and counts nothing.
            if (std::memcmp(ra, rb, kWidth * 4) == 0) continue;
            for (int x = 0; x < kWidth; ++x) {
                if ((ra[x] & 0xffffff) == (rb[x] & 0xffffff)) continue;
                ++differing;
                // Grows from nothing to the smallest box around every differing pixel, which shows
                // where on the page to look.
                stage::unite(where, stage::Rect{double(x), double(y), 1, 1});
                // Takes blue, green and red apart to find the largest gap in one channel: 0x102030
                // against 0x10202c gives 4. A small value points to blending or rounding, a large
                // one to stale or absent ink.
                for (int shift : {0, 8, 16})
                    most = std::max(most, std::abs(int((ra[x] >> shift) & 0xff) - int((rb[x] >> shift) & 0xff)));
            }
        }
        // The message is built only on failure, when at least one pixel differed, so `where` holds
        // a value whenever it is read here.
        EXPECT_EQ(differing, 0) << at << ": pixels that differ from a full render, within (" << where->x << ", "
                                << where->y << ", " << where->width << ", " << where->height << "), by " << most
                                << " at most";
    }
    int frames() const { return frames_; }
    int compared() const { return compared_; }
    const backend::Renderer& damaged() const { return damaged_; }

private:
    stage::Stage& stage_;
    // Two renderers, so that what one remembers of its last frame cannot influence the other's
    // drawing.
    backend::Renderer damaged_;
    backend::Renderer full_;
    // a_ carries its pixels from frame to frame, and a damaged drawing repairs just a part of
    // them. Clearing or replacing it between frames would break the comparison.
    backend::SurfacePtr a_ = makeSurface(), b_ = makeSurface();
    int frames_ = 0, compared_ = 0;
};

// --- scenes made for it: every sort of change a clip can take ---

void writePng(const support::TempAppDir& app, const std::string& relative) {
    const auto file = app.path() / relative;
    // The tile is an orange square of 16 pixels with a blue one of 8 in its middle. The inner
    // edges make a wrongly scaled or clipped repaint visible, which a single colour could hide.
    std::filesystem::create_directories(file.parent_path());
    backend::SurfacePtr s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 16, 16));
    backend::CairoPtr cr(cairo_create(s.get()));
    cairo_set_source_rgb(cr.get(), 0.9, 0.5, 0.1);
    cairo_paint(cr.get());
    cairo_set_source_rgb(cr.get(), 0.1, 0.3, 0.8);
    cairo_rectangle(cr.get(), 4, 4, 8, 8);
    cairo_fill(cr.get());
    cr.reset();
    cairo_surface_write_to_png(s.get(), file.c_str());
}

// The members depend on their order: the folder comes before the harness that opens it, the stage
// before the clips, and group before picture, its child. The order of the add() calls is also the
// stacking order, with panel at the back.
struct Board {
    support::TempAppDir app;
    support::Harness h{app.path()};
    stage::Stage& st = h.stage();
    Clip& panel = add(st, 0, 0);
    Clip& box = add(st, 120, 90);
    Clip& ring = add(st, 420, 120);
    Clip& line = add(st, 0, 0);
    Clip& group = add(st, 600, 300);
    Clip& picture = add(group, 30, 40);
    // The text needs far more than its 160 units on one line, so its ink passes the right edge of
    // the box. Damage taken from the box alone would leave letters behind.
    Clip& longLine = text(st, 80, 420, 160, 40, "a single line that runs far beyond its box", false);
    // The same trap downwards: the wrapped lines need more than the 30 units of height the box
    // has.
    Clip& wrapped = text(st, 600, 560, 180, 30, "words that wrap onto lines below the box they were given", true);
    Clip& input = text(st, 80, 600, 240, 40, "ab", false);

    Board() {
        writePng(app, "pics/tile.png");
        panel.graphics().beginFill(0xeef4ff);
        panel.graphics().drawRoundRect(10, 10, 1004, 748, 24);
        // A stroke lies half outside its outline, so this box's ink reaches about 3 units beyond
        // the rectangle drawn.
        box.graphics().lineStyle(6, 0x223344);
        box.graphics().beginFill(0xffb703);
        box.graphics().drawRoundRect(0, 0, 140, 90, 16);
        // No fill and a stroke of 0.7 alpha: what lies behind shows through, so a repaint must
        // draw the panel again before the ring.
        ring.graphics().lineStyle(9, 0xe76f51, 0.7);
        ring.graphics().drawEllipse(0, 0, 120, 80);
        drawLine(40, 700);
        // Scale and tint sit on the group, so damage to the picture inside has to be carried
        // through its parent's scale.
        group.setScale(1.3);
        group.setTint(0x336699, 0.4);
        picture.graphics().drawImage("pics/tile.png", 0, 0, 90, 60);
        input.text()->setInput(true);
    }

    // Replaces the old line instead of adding to it. Moving the end point changes the clip's
    // extent, so both the old and the new area need drawing.
    void drawLine(double x, double y) {
        line.graphics().clear();
        line.graphics().lineStyle(14, 0x2a9d8f, 0.8);
        line.graphics().moveTo(60, 60);
        line.graphics().lineTo(x, y);
    }

    // Returns a plain reference after the local pointer is gone, so the clip lives on through its
    // parent. A clip taken off the stage must not be used through its Board member afterwards.
    static Clip& add(Clip& parent, double x, double y) {
        auto c = parent.stage().makeClip();
        c->setPosition(x, y);
        parent.addChild(c);
        return *c;
    }
    static Clip& text(Clip& parent, double x, double y, double w, double h, const std::string& s, bool multiline) {
        Clip& c = add(parent, x, y);
        stage::TextField& t = c.makeText();
        stage::TextFormat f;
        f.size = 26;
        f.bold = true;
        t.setFormat(f);
        t.setSize(w, h);
        t.setMultiline(multiline);
        t.setText(s);
        return c;
    }
};

struct ChangeCase {
    const char* name;
    std::function<void(Board&)> change;
};

// Without this, GoogleTest would print the raw bytes of the case in its messages.
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

// Each case gets a fresh Board, so the changes don't build on one another and their order here is
// free.
const ChangeCase kChanges[] = {
    {"MoveFar", [](Board& b) { b.box.setPosition(700, 80); }},
    {"MoveByAFractionOfAPixel", [](Board& b) { b.box.setX(120.37); }},
    {"Scale", [](Board& b) { b.ring.setScale(1.7); }},
    {"Hide", [](Board& b) { b.group.setVisible(false); }},
    {"Fade", [](Board& b) { b.box.setAlpha(0.35); }},
    {"Tint", [](Board& b) { b.box.setTint(0x00aa00, 0.6); }},
    {"DimAPicture", [](Board& b) { b.picture.setBrightness(-0.3); }},
    {"MoveAPictureInAScaledGroup", [](Board& b) { b.picture.setPosition(-20, 70); }},
    {"RedrawALine", [](Board& b) { b.drawLine(980, 120); }},
    {"LongerTextReachesFurther",
     [](Board& b) { b.longLine.text()->setText(b.longLine.text()->text() + " and further on"); }},
    {"ShorterTextLeavesItsOldInk", [](Board& b) { b.longLine.text()->setText("short"); }},
    {"WrappedTextGainsLines",
     [](Board& b) { b.wrapped.text()->setText(b.wrapped.text()->text() + " and more words still"); }},
    {"MoveTextWhoseInkOverflows", [](Board& b) { b.wrapped.setPosition(300, 200); }},
    {"FocusShowsTheCaret", [](Board& b) { b.st.setFocus(&b.input); }},
    {"TypingMovesTheCaret",
     [](Board& b) {
         // The field takes the focus before the letters are typed, so the caret is already shown
         // when the text grows.
         b.st.setFocus(&b.input);
         b.h.type("cdefgh");
     }},
    {"ChildOrderPutsTheBackdropOverAll", [](Board& b) { b.st.setChildIndex(b.panel, b.st.numChildren() - 1); }},
    {"Remove", [](Board& b) { b.st.removeChild(b.ring); }},
    {"AddOverOthers",
     [](Board& b) {
         // Half transparent and laid over the whole ring, which spans 420 to 540 across and 120 to
         // 200 down before its stroke. Painting the area twice without first restoring what is
         // behind would darken it.
         Clip& c = Board::add(b.st, 380, 100);
         c.graphics().beginFill(0x8338ec, 0.5);
         c.graphics().drawRect(0, 0, 200, 160);
     }},
};

class DamagedRender : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(DamagedRender, EqualsAFullRenderPixelForPixel) {
    Board b;
    TwoRenders r(b.st);
    r.compare("before the change");
    // Each compare() draws once, so the first accounts for one frame and this change for the
    // second. A change that reported no damage would leave the count at 1.
    GetParam().change(b);
    r.compare(std::string("after ") + GetParam().name);
    // The change drew a part of the target only.
    EXPECT_EQ(r.frames(), 2);
    // The rectangles are those of the damaged renderer's latest frame; the full render in
    // compare() goes through the other renderer and does not replace them.
    EXPECT_LT(r.damaged().drawnRects().size(), 9u);
}

// The case's name becomes part of the test's name, so it must be unique and hold letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(Renderer, DamagedRender, ::testing::ValuesIn(kChanges),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(DamagedRender, ASmallChangeDrawsASmallAreaOnOneThreadAndAWholeFrameOnAll) {
    Board b;
    // Up to four threads may draw. The first frame has no earlier pixels to build on, so it covers
    // the whole target and uses all four.
    backend::Renderer renderer(4);
    backend::SurfacePtr target = makeSurface();
    ASSERT_TRUE(renderer.render(b.st, target.get()));
    EXPECT_EQ(renderer.threadsUsed(), 4u);
    ASSERT_EQ(renderer.drawnRects().size(), 1u);
    EXPECT_EQ(renderer.drawnRects()[0], (backend::Renderer::PixelRect{0, 0, kWidth, kHeight}));

    // Four units to the right: the old and new places overlap, and together with the outline they
    // span about 150 by 96 units.
    b.box.setX(124);
    ASSERT_TRUE(renderer.render(b.st, target.get()));
    EXPECT_EQ(renderer.threadsUsed(), 1u);
    double area = 0;
    for (const auto& r : renderer.drawnRects()) area += static_cast<double>(r.width) * r.height;
    // The limit is 38,500 of the target's 770,000 pixels, which leaves room for rounding outwards
    // but not for repainting the panel behind as a whole.
    EXPECT_LT(area, 0.05 * kWidth * kHeight) << "pixels handed over for a panel moved a little";
    EXPECT_FALSE(renderer.render(b.st, target.get())) << "nothing changed since";
}

TEST(DamagedRender, ManyChangesFrameAfterFrameStayEqual) {
    Board b;
    TwoRenders r(b.st);
    r.compare("at the start");
    // A fixed seed, so a failing frame comes back on the next run with the same build.
    std::mt19937 rng(20261227);
    // The positions reach past the left and top edges, so clips partly off the stage are covered
    // too.
    std::uniform_real_distribution<double> x(-50, 1050), y(-50, 800), unit(0, 1);
    // The panel is left out and stays as a backdrop. The line is changed by redrawing it in case
    // 5, which ignores the clip picked.
    Clip* movable[] = {&b.box, &b.ring, &b.group, &b.picture, &b.longLine, &b.wrapped, &b.input};
    for (int frame = 0; frame < 60; ++frame) {
        // A few changes to a few clips each frame, as tweens and handlers make them.
        for (int k = 0; k < 3; ++k) {
            Clip& c = *movable[rng() % std::size(movable)];
            switch (rng() % 6) {
            case 0:
                c.setPosition(x(rng), y(rng));
                break;
            case 1:
                c.setScale(0.4 + unit(rng));
                break;
            case 2:
                c.setAlpha(unit(rng));
                break;
            case 3:
                c.setVisible(!c.visible());
                break;
            case 4:
                c.setBrightness(unit(rng) - 0.5);
                break;
            case 5:
                b.drawLine(x(rng), y(rng));
                break;
            }
        }
        // Drawn every frame but compared on every third, at frames 2, 5 and so on to 59. Errors in
        // the frames between can pile up in a_, as they would on a real screen.
        r.draw();
        if (frame % 3 == 2) r.compare("frame " + std::to_string(frame));
    }
}

// --- the course itself ---

// The course as a learner walks it, drawn frame by frame by the damaged renderer.
class Walk {
public:
    Walk() : renders(course.h.stage()) {}

    // Draws after each tick, as the program does. With compareEvery at 0 nothing is compared;
    // frames(20, 10) compares after ticks 10 and 20.
    void frames(int n, int compareEvery = 0, const std::string& where = {}) {
        for (int i = 1; i <= n; ++i) {
            course.h.tick();
            renders.draw();
            if (compareEvery && i % compareEvery == 0) renders.compare(where + ", tick " + std::to_string(i));
        }
    }
    // Tests before ticking, so a condition that already holds costs no frame. `done` is asked once
    // more at the end, which lets the last tick count, so it must have no side effects.
    bool until(const std::function<bool()>& done, int maxTicks = 600) {
        for (int i = 0; i < maxTicks && !done(); ++i) frames(1);
        return done();
    }
    // The two ticks between press and release let the pressed look be drawn, and the release must
    // then repair it.
    void click(Clip& c) {
        course.h.press(c);
        renders.draw();
        frames(2);
        course.h.release(c);
        renders.draw();
    }

    // Presses every control of the page that takes the mouse and shows the hand, closing each popup
    // that opens, and compares after each.
    void pokeControls(Clip& page, const std::string& where) {
        // A press may remove other controls, so the list holds weak pointers. The lock below keeps
        // a control alive through its own click and the description that follows.
        std::vector<std::weak_ptr<Clip>> controls;
        collectControls(page, controls);
        int poked = 0;
        for (const auto& w : controls) {
            auto c = w.lock();
            // Visibility is tested now and not when the list was made, because earlier presses may
            // have hidden or shown a control. Skipped ones don't count towards the limit.
            if (!c || !shownAndActive(*c) || poked == kControlsPerPage) continue;
            click(*c);
            frames(12);
            renders.compare(where + ", after pressing " + support::describe(c.get()));
            ++poked;
            // Closed before the next press, as an open popup could lie over the remaining
            // controls.
            closePopups(page, where);
        }
    }

    void closePopups(Clip& page, const std::string& where) {
        // Searches again after each close, so a second popup is closed too. The loop ends only
        // when no shown close button remains.
        for (Clip* close = findShown(page, "exitTry"); close; close = findShown(page, "exitTry")) {
            click(*close);
            frames(6);
            renders.compare(where + ", after closing a popup");
        }
    }

    // Every page of the navigator shown, from the first: its controls pressed, then the next page.
    void pageThrough(const std::string& where) {
        // The page is fetched anew on each round. Paging ends where the next button is absent or
        // inactive, and after 16 pages at the latest, so a navigator that wraps round cannot run
        // forever.
        for (int page = 1; page <= 16; ++page) {
            Clip* root = course.shown();
            if (!root) return;
            const std::string here = where + ", page " + std::to_string(page);
            renders.compare(here);
            pokeControls(*root, here);
            Clip* next = root->find("container_mc/next_mc");
            if (!next) next = root->find("container_mc_1/next_mc");
            if (!next || !shownAndActive(*next)) return;
            click(*next);
            frames(20, 10, here + ", turning");
        }
    }

    // Declared before `renders`, which takes its stage on construction.
    support::CourseDriver course;
    TwoRenders renders;

private:
    static constexpr int kControlsPerPage = 6;

    // A clip can be visible itself inside a hidden or fully transparent parent, so the whole chain
    // up to the stage is checked.
    static bool shownAndActive(const Clip& c) {
        if (!c.mouseEnabled() || !c.onStage()) return false;
        for (const Clip* at = &c; at; at = at->parent())
            if (!at->visible() || at->alpha() <= 0) return false;
        return true;
    }
    // Takes hidden controls as well, since they may appear before their turn. The buttons for
    // paging and closing are left out because pageThrough() and closePopups() press them; pressed
    // here, they would leave the page early.
    static void collectControls(Clip& c, std::vector<std::weak_ptr<Clip>>& out) {
        const bool navigation = c.name() == "next_mc" || c.name() == "back_mc" || c.name() == "exitTry";
        if (c.handCursor() && !navigation) out.push_back(c.weak_from_this());
        for (const auto& k : c.children()) collectControls(*k, out);
    }
    static Clip* findShown(Clip& c, std::string_view name) {
        if (c.name() == name && shownAndActive(c)) return &c;
        for (const auto& k : c.children())
            if (Clip* found = findShown(*k, name)) return found;
        return nullptr;
    }
};

TEST(DamagedRenderOfTheCourse, EveryKindOfPageEqualsAFullRender) {
    Walk w;
    w.course.open();
    const std::string skip = support::kIntro + "/skip_btn";
    ASSERT_TRUE(w.until([&] { return w.course.tryAt(skip) != nullptr; }));
    // The intro's tweens and delayed calls bring its parts in one after another.
    w.frames(6 * 60, 20, "intro");
    w.click(w.course.at(skip));
    ASSERT_TRUE(w.until([&] { return w.course.tryAt(support::kMenu) != nullptr; }));
    w.frames(60, 20, "menu");

    // A unit: each of its sections, every page of each. Unit 4's poster runs on another row.
    for (int unit : {1, 4}) {
        w.click(w.course.menuButton(unit - 1));
        ASSERT_TRUE(w.until([&] { return w.course.shown() != nullptr; }));
        const int sections = unit == 1 ? 5 : 1;
        // The first section opens with the unit, so just the later tabs are clicked.
        for (int tab = 0; tab < sections; ++tab) {
            const std::string where = "unit " + std::to_string(unit) + " tab " + std::to_string(tab);
            if (tab > 0) {
                w.click(w.course.tab(tab));
                ASSERT_TRUE(w.until([&] { return w.course.shown() != nullptr; })) << where;
            }
            w.frames(30, 10, where);
            w.pageThrough(where);
        }
        w.click(w.course.at(support::kHost + "/returnBtn"));
        ASSERT_TRUE(w.until([&] { return w.course.tryAt(support::kMenu + "/btnUnit0") != nullptr; }));
        w.frames(10, 10, "back at the menu");
    }

    // A story: its narration plays and the seek handle follows it; the handle dragged; its pages.
    w.click(w.course.menuButton(support::kStoriesButton));
    ASSERT_TRUE(w.until([&] { return w.course.shown() != nullptr; }));
    w.frames(20, 10, "story");
    Clip& reader = *w.course.shown()->child("container_mc_1");
    w.click(*reader.child("play_btn"));
    w.frames(90, 15, "story narration");
    Clip& handle = *reader.child("_trackBar");
    const stage::Point from = w.course.h.aim(handle);
    // The pointer goes to the handle before the press, as a real mouse would.
    w.course.h.moveTo(from);
    w.course.h.pressAt(from);
    for (int i = 1; i <= 10; ++i) {
        w.course.h.moveTo({from.x + 12.5 * i, from.y});
        w.frames(1);
        // Compares halfway and at the end, 62.5 and 125 units from the start. The release below
        // happens at that same end point, so it adds no jump.
        if (i % 5 == 0) w.renders.compare("dragging the seek handle");
    }
    w.course.h.releaseAt({from.x + 125, from.y});
    w.frames(30, 10, "after the drag");
    w.pageThrough("story");
    w.click(w.course.at(support::kHost + "/returnBtn"));
    ASSERT_TRUE(w.until([&] { return w.course.tryAt(support::kMenu + "/btnUnit0") != nullptr; }));

    // The dictionary book and its pages.
    w.click(w.course.menuButton(support::kDictionaryButton));
    ASSERT_TRUE(w.until([&] { return w.course.shown() != nullptr; }));
    w.frames(20, 10, "dictionary");
    w.pageThrough("dictionary");

    // pageThrough() returns quietly when it finds no page or next button. This count catches a
    // walk that ended early and compared too little.
    EXPECT_GT(w.renders.compared(), 100);
}

// Unit 7's workbook page of eight items, its last one dragged to and fro towards the first target
// as the benchmark drags it: its connector is marked along its length, not as its box, and every
// frame equals a full render.
class LineDragRender : public testing::Test, protected linetest::LinePage {};

TEST_F(LineDragRender, TheConnectorIsMarkedAlongItsLengthAndEachFrameEqualsAFullRender) {
    open(7, "workbook", "exe_phonics_ccopy2_37");
    stage::Stage& st = d.h.stage();
    TwoRenders renders(st);
    renders.draw();
    constexpr std::size_t kLast = 7;
    const stage::Point from = d.h.aim(item(kLast)), to = middle(target(0));
    d.h.moveTo(from);
    d.h.pressAt(from);
    ASSERT_EQ(st.dragged(), &item(kLast));
    constexpr int kSteps = 24;
    for (int i = 1; i <= 2 * kSteps; ++i) {
        const double along = (i <= kSteps ? i : 2 * kSteps - i) / double(kSteps);
        d.h.moveTo({from.x + (to.x - from.x) * along, from.y + (to.y - from.y) * along});
        tick();
        // Back at its home the item shows no connector.
        const auto line = connector(kLast);
        ASSERT_EQ(line.has_value(), along > 0) << "step " << i;
        const stage::Rect box = line ? stage::grow(stage::pointsBox({line->from, line->to}), 1.5) : stage::Rect{};
        // Where the line is long on both axes, the marks cover a small part of its box.
        if (box.width > 200 && box.height > 100) {
            EXPECT_LT(st.damage().area(), 0.4 * box.width * box.height) << "step " << i;
        }
        renders.draw();
        if (i % 4 == 0) renders.compare("dragging the line, step " + std::to_string(i));
    }
    d.h.releaseAt(from);
    tick(10);
    renders.compare("after letting go");
}

}  // namespace

// --- what stays still costs nothing ---

// A screen of the course, reached from the menu: the menu button, then the tab (none: the first
// module), then the number of next-page clicks.
struct StillCase {
    const char* name;
    // A value of -1 stays at the menu, in which case tab and pagesOn are ignored.
    int menuButton = -1;
    int tab = 0;
    int pagesOn = 0;
};

void PrintTo(const StillCase& c, std::ostream* os) { *os << c.name; }

const StillCase kStill[] = {
    {"Menu"},
    {"PracticePage", 0, 1, 1},
    {"ActivitiesPage", 0, 2, 0},
    {"ReviewPage", 0, 3, 1},
    {"StoryPage", support::kStoriesButton, 0, 1},
    {"DictionaryPage", support::kDictionaryButton, 0, 1},
};

class StillPage : public ::testing::TestWithParam<StillCase> {};

TEST_P(StillPage, DrawsNoFrameOverTenSeconds) {
    Walk w;
    ASSERT_TRUE(w.course.openMenu());
    const StillCase& c = GetParam();
    if (c.menuButton >= 0) {
        w.click(w.course.menuButton(c.menuButton));
        ASSERT_TRUE(w.until([&] { return w.course.shown() != nullptr; }));
        if (c.tab > 0) {
            w.click(w.course.tab(c.tab));
            ASSERT_TRUE(w.until([&] { return w.course.shown() != nullptr; }));
        }
        for (int n = 0; n < c.pagesOn; ++n) {
            // Fetched again for every click, since turning the page may change what is shown.
            Clip* root = w.course.shown();
            Clip* next = root->find("container_mc/next_mc");
            if (!next) next = root->find("container_mc_1/next_mc");
            ASSERT_NE(next, nullptr);
            w.click(*next);
        }
    }
    // Opening sounds and springing buttons come to their end.
    ASSERT_TRUE(w.until([&] { return !w.course.h.stage().idleTicks().has_value(); }, 30 * 60))
        << "something stays due on a page left alone";
    // Draws what is still pending, so a last change from before the wait isn't counted against the
    // ten seconds.
    w.renders.draw();
    const int before = w.renders.frames();
    // Ten seconds of the stage's own time, run as ticks without waiting. Each tick asks for a
    // drawing, and the count rises only if something had changed.
    w.frames(10 * stage::Stage::kFrameRate);
    EXPECT_EQ(w.renders.frames(), before) << "frames drawn while nothing changed";
    EXPECT_FALSE(w.course.h.stage().idleTicks().has_value());
}

INSTANTIATE_TEST_SUITE_P(Course, StillPage, ::testing::ValuesIn(kStill),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(PosterDamage, TheReadingButtonsAnimationDamagesOnlyItsOwnBox) {
    Walk w;
    ASSERT_TRUE(w.course.openMenu());
    w.click(w.course.menuButton(0));
    ASSERT_TRUE(w.until([&] { return w.course.shown() != nullptr; }));
    Clip* read = w.course.shown()->find("poster_mc/read0");
    ASSERT_NE(read, nullptr);
    ASSERT_TRUE(read->playing());
    // Its box over a whole turn of its frames: the dots come one by one.
    std::optional<stage::Rect> box;
    // One tick for each frame, so the union covers the button at its largest wherever in its turn
    // the animation starts.
    for (int i = 0; i < read->totalFrames(); ++i) {
        w.frames(1);
        // A frame that shows nothing has no bounds and adds nothing to the box.
        if (const auto b = read->bounds(w.course.h.stage())) stage::unite(box, *b);
    }
    ASSERT_TRUE(box);
    w.renders.draw();
    int damagedTicks = 0;
    for (int i = 0; i < 3 * read->totalFrames(); ++i) {
        // Ticks the harness directly, because frames() would draw and use up the damage before it
        // could be read.
        w.course.h.tick();
        // Taking the damage clears it from the stage, so each round sees the changes of its own
        // tick. The damaged target falls behind from here on and can no longer be compared.
        const stage::Damage damage = w.course.h.stage().takeDamage();
        if (!damage.empty()) ++damagedTicks;
        // The small tolerance allows for rounding when the same bounds are reached by different
        // sums.
        for (const stage::Rect& r : damage.rects())
            EXPECT_TRUE(r.x >= box->x - 1e-9 && r.y >= box->y - 1e-9 && r.right() <= box->right() + 1e-9 &&
                        r.bottom() <= box->bottom() + 1e-9)
                << "damage (" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ") outside the button";
    }
    // A dot comes on three frames of the eight and all go on the first: four of them damage.
    EXPECT_EQ(damagedTicks, 3 * 4);
}
