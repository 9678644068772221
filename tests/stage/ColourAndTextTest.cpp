// Colour transforms (brightness, tint, composition down the tree) and text fields: typing limits
// in characters, focus, and what takes no typing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stage/Color.h"
#include "stage/Loader.h"
#include "stage/Stage.h"
#include "support/Harness.h"

namespace {

using stage::ColorTransform;
using stage::Rgba;
using support::Harness;
using support::TempAppDir;

// Compares with a small tolerance, because products such as 0.7 times 0.2 are not exact in binary
// floating point.
void expectColour(const Rgba& got, const Rgba& want) {
    EXPECT_NEAR(got.r, want.r, 1e-9);
    EXPECT_NEAR(got.g, want.g, 1e-9);
    EXPECT_NEAR(got.b, want.b, 1e-9);
    EXPECT_NEAR(got.a, want.a, 1e-9);
}

// Negative brightness scales the channels: -0.3 leaves 0.7 of each, so 0.5 becomes 0.35. Positive
// brightness covers part of the way to white: at 0.5, 0.5 becomes 0.75. A solid tint replaces the
// colour, and 0x80 is 128 of 255; a half tint with black halves each channel. Alpha stays as it
// was in each row.
TEST(Colour, BrightnessAndTintPerChannel) {
    struct Case {
        const char* what;
        ColorTransform t;
        Rgba in, out;
    };
    const Case cases[] = {
        {"brightness -0.3: 70 %", ColorTransform::brightness(-0.3), {1, 0.5, 0.2, 0.8}, {0.7, 0.35, 0.14, 0.8}},
        {"brightness 0: unchanged", ColorTransform::brightness(0), {1, 0.5, 0.2, 0.8}, {1, 0.5, 0.2, 0.8}},
        {"brightness +0.5: halfway to white", ColorTransform::brightness(0.5), {0, 0.5, 1, 0.6}, {0.5, 0.75, 1, 0.6}},
        {"solid tint keeps alpha", ColorTransform::tint(0xff8000), {0.2, 0.4, 0.6, 0.5}, {1, 128 / 255.0, 0, 0.5}},
        {"half tint", ColorTransform::tint(0x000000, 0.5), {1, 0.5, 0.2, 1}, {0.5, 0.25, 0.1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectColour(c.t.apply(c.in), c.out);
    }
}

TEST(Colour, BrightnessZeroRestoresAClip) {
    Harness h;
    auto c = h.stage().makeClip();
    c->setBrightness(-0.3);
    EXPECT_FALSE(c->colorTransform().identity());
    // The tint is set between the two brightness calls to show that setting brightness replaces
    // the whole transform: brightness 0 clears the tint as well, rather than being combined with
    // it.
    c->setTint(0x00ff00);
    c->setBrightness(0);
    EXPECT_TRUE(c->colorTransform().identity());
}

// The first two rows hold the same pair of transforms with the roles swapped, so a wrong order
// shows. White under a blue child tint becomes (0, 0, 1) and the dimmed parent halves it to 0.5;
// with the tint on the parent, the blue stays 1. In the last row 0.5 is lightened to 0.75, then
// dimmed to 0.375.
TEST(Colour, AChildsTransformIsAppliedFirstThenItsParents) {
    struct Case {
        const char* what;
        ColorTransform parent, child;
        Rgba in, out;
    };
    const Case cases[] = {
        {"dimmed parent, tinted child",
         ColorTransform::brightness(-0.5),
         ColorTransform::tint(0x0000ff),
         {1, 1, 1, 0.4},
         {0, 0, 0.5, 0.4}},
        {"tinted parent, dimmed child",
         ColorTransform::tint(0x0000ff),
         ColorTransform::brightness(-0.5),
         {1, 1, 1, 0.4},
         {0, 0, 1, 0.4}},
        {"dimmed parent, lightened child",
         ColorTransform::brightness(-0.5),
         ColorTransform::brightness(0.5),
         {0, 0.5, 1, 1},
         {0.25, 0.375, 0.5, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ColorTransform composed = c.parent.after(c.child);
        expectColour(composed.apply(c.in), c.out);
        // The composed transform must give the same colour as applying the child's and then the
        // parent's one after the other.
        expectColour(composed.apply(c.in), c.parent.apply(c.child.apply(c.in)));
    }
}

// --- text ---

// A static label and an input field limited to three characters, in a panel.
content::ModuleFile formModule() {
    content::ModuleFile m("form");
    m.symbol("Form").instance("Panel", "panel", 0, 0);
    content::Symbol& panel = m.symbol("Panel");
    panel.text("Type here", 0, 0, 200, 30, {}, "label");
    panel.input(0, 50, 200, 30, 3, {}, "answer");
    return m;
}

// Loads the form and logs each focus-in as "target on current target", so a test can read both who
// got the focus and how far the event travelled. The listeners are in place before a test moves
// the focus.
struct Form {
    TempAppDir app;
    Harness h{app.path()};
    stage::Clip* panel = nullptr;
    stage::Clip* answer = nullptr;
    stage::Clip* label = nullptr;
    std::vector<std::string> focusIns;

    Form() {
        app.write(formModule());
        h.load("form");
        panel = &h.find("loader/panel");
        answer = &h.find("loader/panel/answer");
        label = &h.find("loader/panel/label");
        // The cast gives the three entries one common type, which the braced list needs in order
        // to be looped over.
        for (stage::Clip* c : {answer, panel, static_cast<stage::Clip*>(&h.stage())})
            c->addListener(stage::EventType::FocusIn, *c, "log", [this](stage::Event& e) {
                focusIns.push_back(e.target->name() + " on " + e.currentTarget->name());
            });
    }
    std::string typed() const { return answer->text()->text(); }
};

// In the first row "éé" fills two of three places and the "é" of the next text the third, so its
// "a" is dropped; the result is six bytes but three characters. Text that arrives in one go is cut
// at the limit rather than refused whole. A limit of 0 means none.
TEST(Text, AnInputFieldsLimitCountsCharactersNotBytes) {
    struct Case {
        const char* what;
        int maxChars;
        std::vector<std::string> typing;
        std::string text;
    };
    const Case cases[] = {
        {"two-byte letters", 3, {"éé", "éa"}, "ééé"},
        {"mixed, in one go", 3, {"aéb€c"}, "aéb"},
        {"four-byte character", 2, {"😀", "😀😀"}, "😀😀"},
        {"no limit", 0, {"éééé", "ab"}, "ééééab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new form for each case starts with an empty field, and the limit set next overrides
        // the 3 written in the module.
        Form f;
        f.answer->text()->setMaxChars(c.maxChars);
        f.h.stage().setFocus(f.answer);
        for (const auto& t : c.typing) f.h.type(t);
        EXPECT_EQ(f.typed(), c.text);
    }
}

TEST(Text, FocusFromCodeSendsFocusInThatBubbles) {
    Form f;
    f.h.stage().setFocus(f.answer);
    EXPECT_EQ(f.h.stage().focus(), f.answer);
    // The order is part of the check: the field itself hears the event first, then its panel, then
    // the stage.
    EXPECT_EQ(f.focusIns, (std::vector<std::string>{"answer on answer", "answer on panel", "answer on stage"}));
    f.h.type("ab");
    EXPECT_EQ(f.typed(), "ab");
}

TEST(Text, APressOnTheFieldFocusesIt) {
    Form f;
    f.h.type("x");  // nothing has the focus yet
    EXPECT_EQ(f.typed(), "");
    // The press alone must bring the focus; the test does not call setFocus.
    f.h.press(*f.answer);
    EXPECT_EQ(f.h.stage().focus(), f.answer);
    EXPECT_EQ(f.focusIns, (std::vector<std::string>{"answer on answer", "answer on panel", "answer on stage"}));
    f.h.type("é!");
    EXPECT_EQ(f.typed(), "é!");
}

// The "é" takes two bytes in UTF-8, so removing just one byte would leave a broken character
// behind the "a".
TEST(Text, BackspaceTakesTheLastCharacter) {
    Form f;
    f.h.stage().setFocus(f.answer);
    f.h.type("aé");
    f.h.stage().backspace();
    EXPECT_EQ(f.typed(), "a");
    f.h.stage().backspace();
    f.h.stage().backspace();  // on an empty field: nothing to take
    EXPECT_EQ(f.typed(), "");
    // Three letters fill the field to its limit, which shows that the extra backspace on the empty
    // field did not upset the count.
    f.h.type("xyz");
    EXPECT_EQ(f.typed(), "xyz");
}

// Tries both ways to the focus, from code and by a press inside the 200 x 30 label. Neither may
// give it the focus, so the typing and the backspace have no field to change and no focus-in is
// logged.
TEST(Text, AStaticFieldTakesNoTyping) {
    Form f;
    f.h.stage().setFocus(f.label);
    EXPECT_EQ(f.h.stage().focus(), nullptr);
    f.h.pressAt(f.label->localToGlobal({10, 10}));
    EXPECT_EQ(f.h.stage().focus(), nullptr);
    f.h.type("x");
    f.h.stage().backspace();
    EXPECT_EQ(f.label->text()->text(), "Type here");
    EXPECT_TRUE(f.focusIns.empty());
}

// Four fields in a row: one unselectable, one hidden; the keyboard and the mouse skip both.
TEST(Text, TabAndClicksFocusOnlySelectableFieldsShown) {
    content::ModuleFile m("fields");
    content::Symbol& root = m.symbol("Fields");
    root.input(0, 0, 100, 30, 1, {}, "a");
    // The call returns the field's entry in the module, so its settings can be changed before the
    // module is written.
    root.input(0, 40, 100, 30, 1, {}, "locked")["text"]["selectable"] = false;
    root.input(0, 80, 100, 30, 1, {}, "hidden")["visible"] = false;
    root.input(0, 120, 100, 30, 1, {}, "b");
    TempAppDir app;
    app.write(m);
    Harness h{app.path()};
    h.load("fields");
    stage::Clip& a = h.find("loader/a");
    stage::Clip& b = h.find("loader/b");
    stage::Clip& locked = h.find("loader/locked");

    std::vector<std::string> order;
    // Three forward moves over the two usable fields: from no focus to "a", on to "b", then round
    // to "a" again. The backward move afterwards wraps the other way, from "a" to "b".
    for (int i = 0; i < 3; ++i) {
        h.stage().moveFocus(true);
        order.push_back(h.stage().focus() ? h.stage().focus()->name() : "none");
    }
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "a"}));
    h.stage().moveFocus(false);
    EXPECT_EQ(h.stage().focus(), &b);

    // A press in the middle of the unselectable field neither focuses it nor takes the focus away
    // from "b".
    h.pressAt(locked.localToGlobal({50, 15}));
    EXPECT_EQ(h.stage().focus(), &b);
    h.click(a);
    EXPECT_EQ(h.stage().focus(), &a);
}

}  // namespace
