// The typing pages through the course's own modules: the focus at set-up and the check it does
// not arm, focus-ins by a click and by the Tab key, the lower-cased and trimmed judgement, wrong
// fields emptied, the hidden `Wrong`, the locked fields after `Good`, try-again and the
// word-sound buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OtherPage.h"
#include "exercises/other/Typing.h"

namespace {

using exercises::fieldName;
using exercises::Typing;
using othertest::OtherPage;

class TypingPage : public OtherPage {
public:
    using OtherPage::OtherPage;

    Typing& engine() { return script<Typing>(); }
    stage::Clip& field(int n) { return at(fieldName(n)); }
    std::string text(int n) { return field(n).text()->text(); }
    std::vector<std::string> texts() {
        std::vector<std::string> out;
        for (std::size_t n = 0; n < engine().answerArr.size(); ++n) out.push_back(text(static_cast<int>(n)));
        return out;
    }
    // Clicks into each field in turn and types its text there.
    void fill(const std::vector<std::string>& letters) {
        for (std::size_t n = 0; n < letters.size(); ++n) {
            h.click(field(static_cast<int>(n)));
            h.type(letters[n]);
        }
    }
    void check() { click("checkBtn"); }
    bool checkTakesClicks() { return at("checkBtn").mouseEnabled(); }
    stage::Clip* focus() { return h.stage().focus(); }
};

// Unit 7 activities: six fields, a j d l h w.
struct Unit7 : TypingPage {
    Unit7() : TypingPage(7, "activities", "exe_a1_9") {}
};

TEST(Typing, TheFirstFieldHoldsTheFocusAndTypingThereArmsNothing) {
    Unit7 p;
    EXPECT_EQ(p.focus(), &p.field(0));
    EXPECT_FALSE(p.checkTakesClicks());
    p.h.type("a");
    EXPECT_EQ(p.text(0), "a");
    EXPECT_FALSE(p.checkTakesClicks());
    EXPECT_EQ(p.texts(), (std::vector<std::string>{"a", "", "", "", "", ""}));
}

TEST(Typing, AFocusInByAClickOrByTheTabKeyArmsTheCheck) {
    {
        Unit7 p;
        p.h.click(p.field(3));
        EXPECT_EQ(p.focus(), &p.field(3));
        EXPECT_TRUE(p.checkTakesClicks());
        EXPECT_EQ(p.h.stage().cursorAt(p.h.aim(p.at("checkBtn"))), stage::Cursor::Hand);
    }
    {
        Unit7 p;
        p.h.stage().moveFocus(true);
        EXPECT_EQ(p.focus(), &p.field(1));
        EXPECT_TRUE(p.checkTakesClicks());
        p.h.stage().moveFocus(false);
        p.h.stage().moveFocus(false);
        EXPECT_EQ(p.focus(), &p.field(5));  // back past the first, around to the last
    }
}

TEST(Typing, WrongFieldsAreEmptiedRightLettersStayAndEachCheckShowsTheNextFrame) {
    Unit7 p;
    p.fill({"A", "j", "x", "L", "h", ""});
    p.check();
    ASSERT_NE(p.wrong(), nullptr);
    EXPECT_EQ(p.wrong()->currentFrame(), 2);
    EXPECT_EQ(p.texts(), (std::vector<std::string>{"A", "j", "", "L", "h", ""}));

    // Closing `Wrong` only hides it; the page still holds it.
    stage::Clip* first = p.wrong();
    p.close(first);
    EXPECT_EQ(p.wrong(), nullptr);
    EXPECT_EQ(p.exercise().feedBack.get(), first);
    EXPECT_FALSE(first->visible());

    p.check();
    ASSERT_NE(p.wrong(), nullptr);
    EXPECT_EQ(p.wrong()->currentFrame(), 3);
    p.close(p.wrong());
    p.h.click(p.field(2));
    p.h.type("d");
    p.h.click(p.field(5));
    p.h.type("W");
    p.check();
    ASSERT_NE(p.good(), nullptr);
    EXPECT_TRUE(othertest::standsAt(*p.good(), {-14.1, -100.25}));
}

// Unit 6 review: the first field is right only when it holds nothing but white space.
TEST(Typing, TheFirstFieldOfUnit6ReviewIsRightEmptyOrBlank) {
    struct Case {
        const char* what;
        std::vector<std::string> typed;
        bool right;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {"empty", {"", "y", "Y", "y"}, true, {"", "y", "Y", "y"}},
        {"a space", {" ", "y", "y", "y"}, true, {" ", "y", "y", "y"}},
        {"an ideographic space", {"\u3000", "y", "y", "y"}, true, {"\u3000", "y", "y", "y"}},
        {"a letter", {"y", "y", "y", "y"}, false, {"", "y", "y", "y"}},
        {"all empty", {"", "", "", ""}, false, {"", "", "", ""}},
        {"a space where y belongs", {"", " ", "y", "y"}, false, {"", "", "y", "y"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TypingPage p(6, "review", "exe_dcopy2_23");
        p.fill(c.typed);
        p.check();
        EXPECT_EQ(p.good() != nullptr, c.right);
        EXPECT_EQ(p.wrong() != nullptr, !c.right);
        EXPECT_EQ(p.texts(), c.after);
    }
}

TEST(Typing, AfterGoodTheFieldsAreLockedAndClickingThemArmsNothing) {
    TypingPage p(7, "review", "exe_a1_16");
    p.fill({"b", "d", "v", "w"});
    p.check();
    ASSERT_NE(p.good(), nullptr);
    EXPECT_FALSE(p.checkTakesClicks());
    EXPECT_TRUE(p.at("checkBtn").hasListener(stage::EventType::Click, "checkWords"));
    p.close(p.good());
    EXPECT_EQ(p.focus(), nullptr);
    for (int n = 0; n < 4; ++n) EXPECT_FALSE(p.field(n).text()->selectable()) << n;
    p.h.click(p.field(1));
    EXPECT_EQ(p.focus(), nullptr);
    p.h.type("x");
    EXPECT_EQ(p.text(1), "d");
    p.h.stage().moveFocus(true);
    EXPECT_EQ(p.focus(), nullptr);
    EXPECT_FALSE(p.checkTakesClicks());
    // The word-sound buttons still play.
    p.h.press(p.at("word2"));
    EXPECT_EQ(p.h.playing(), std::vector<std::string>{p.unitFolder() + "sounds/review/word2.mp3"});
}

TEST(Typing, TryAgainEmptiesTheFieldsAndStartsOverFromTheFirst) {
    Unit7 p;
    p.fill({"x", "j", "d", "l", "h", "w"});
    p.check();
    p.close(p.wrong());  // hidden, still held
    stage::Clip* hidden = p.exercise().feedBack.get();
    p.h.click(p.field(0));
    p.h.type("a");
    p.check();
    ASSERT_NE(p.good(), nullptr);
    p.close(p.good());
    p.click("againBtn");

    EXPECT_EQ(p.exercise().fullAnswer, nullptr);
    EXPECT_EQ(p.exercise().feedBack, nullptr);
    EXPECT_EQ(p.d.page().childIndex(*hidden), std::nullopt);
    EXPECT_EQ(p.engine().counter, 1);
    EXPECT_EQ(p.texts(), std::vector<std::string>(6, ""));
    EXPECT_EQ(p.focus(), &p.field(0));
    EXPECT_FALSE(p.checkTakesClicks());
    EXPECT_FALSE(p.at("againBtn").mouseEnabled());
    for (int n = 0; n < 6; ++n) EXPECT_TRUE(p.field(n).text()->selectable()) << n;

    p.h.click(p.field(1));
    p.check();
    ASSERT_NE(p.wrong(), nullptr);
    EXPECT_EQ(p.wrong()->currentFrame(), 2);
}

TEST(Typing, Unit8ReviewReadsAllDigitsAndACheckCutsTheWord) {
    TypingPage p(8, "review", "exe_a_10");
    const std::string sounds = p.unitFolder() + "sounds/review/";
    // The review module's opening sound plays on through the presses: they stop only the word before.
    const std::vector<std::string> opening = p.h.playing();
    ASSERT_EQ(opening.size(), 1u);
    p.h.press(p.at("word16"));
    EXPECT_EQ(p.h.playing(), (std::vector<std::string>{opening[0], sounds + "word16.mp3"}));
    p.h.release(p.at("word16"));
    p.h.press(p.at("word1"));
    EXPECT_EQ(p.h.playing(), (std::vector<std::string>{opening[0], sounds + "word1.mp3"}));
    // Typing stops nothing; a check stops every sound.
    p.h.click(p.field(1));
    p.h.type("v");
    EXPECT_EQ(p.h.playing().size(), 2u);
    p.check();
    EXPECT_TRUE(p.h.playing().empty());
}

}  // namespace
