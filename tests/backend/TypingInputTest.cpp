// Typing on a real typing page (unit 7 activities) through SDL's events and the backend's input:
// committed text, whatever the keyboard layout or input method that made it, reaches the focused
// field; Backspace empties it; a full field refuses a second letter; characters that show nothing
// are not typed; Tab moves the focus.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "backend/Input.h"
#include "exercises/other/Typing.h"
#include "support/ExercisePageDriver.h"

namespace {

SDL_Event textInput(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    return e;
}

// What an input method sends while a letter is being composed, before it commits it.
SDL_Event composing(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTEDITING;
    std::strncpy(e.edit.text, utf8, sizeof e.edit.text - 1);
    e.edit.length = static_cast<Sint32>(std::strlen(utf8));
    return e;
}

SDL_Event key(SDL_Keycode code, SDL_Scancode scancode, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = code;
    e.key.keysym.scancode = scancode;
    e.key.keysym.mod = mod;
    return e;
}

class TypingThroughSdl : public testing::Test {
protected:
    void SetUp() override {
        d.open(7, "activities", "exe_a1_9");
        d.h.tick(2);
    }
    void send(const SDL_Event& e) {
        input.handle(e, d.h.stage(), [](stage::Point p) { return p; });
    }
    std::string text(int n) { return d.at(exercises::fieldName(n)).text()->text(); }
    stage::Clip* focus() { return d.h.stage().focus(); }

    support::ExercisePageDriver d;
    backend::Input input{[](bool) {}};
};

TEST_F(TypingThroughSdl, CommittedTextReachesTheFocusedFieldAndAFullFieldRefusesMore) {
    // The key that types "a" on an AZERTY layout is the one in the place of "q": only the text counts.
    send(key(SDLK_a, SDL_SCANCODE_Q));
    send(textInput("a"));
    EXPECT_EQ(text(0), "a");
    send(textInput("b"));
    EXPECT_EQ(text(0), "a");
    send(key(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE));
    EXPECT_EQ(text(0), "");
    // A letter an input method composes arrives once committed; the composing itself types nothing.
    send(composing("\xC3\xA1"));
    EXPECT_EQ(text(0), "");
    send(textInput("\xC3\xA1"));
    EXPECT_EQ(text(0), "\xC3\xA1");
}

// Characters that show nothing would be invisible letters in the gap: none is typed, whether it
// comes alone or with a letter.
TEST_F(TypingThroughSdl, CharactersThatShowNothingAreNotTyped) {
    struct Case {
        const char* what;
        const char* utf8;
    };
    const Case cases[] = {
        {"right-to-left override", "\u202E"},
        {"zero-width space", "\u200B"},
        {"soft hyphen", "\u00AD"},
        {"byte order mark", "\uFEFF"},
        {"delete", "\x7F"},
        {"next line", "\u0085"},
        {"line separator", "\u2028"},
        {"isolate", "\u2066"},
        {"tag letter", "\U000E0041"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        send(textInput(c.utf8));
        EXPECT_EQ(text(0), "");
    }
    send(textInput("\u202Eb\u200D"));
    EXPECT_EQ(text(0), "b");
}

TEST_F(TypingThroughSdl, TabAndShiftTabMoveTheFocusAndArmTheCheck) {
    stage::Clip& check = d.at("checkBtn");
    EXPECT_FALSE(check.mouseEnabled());
    send(key(SDLK_TAB, SDL_SCANCODE_TAB));
    EXPECT_EQ(focus(), &d.at(exercises::fieldName(1)));
    EXPECT_TRUE(check.mouseEnabled());
    send(textInput("J"));
    EXPECT_EQ(text(1), "J");
    send(key(SDLK_TAB, SDL_SCANCODE_TAB, KMOD_LSHIFT));
    EXPECT_EQ(focus(), &d.at(exercises::fieldName(0)));
    EXPECT_EQ(text(0), "");
}

}  // namespace
