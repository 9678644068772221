/*
 * Builds the page from its catalogue row at frame 1, then lets focus, check and try-again drive
 * it. A focus entering a field arms the check; `checkWords` blanks the wrong fields and shows one
 * of the two popups, and a full set of right letters also freezes the fields and arms try-again.
 * `playAgain` disarms both buttons and runs `init` again, which restores the focus listeners that
 * success took away. `wordArr` and `answerArr` are matched by index throughout, so they must be
 * filled together.
 */
#include "exercises/other/Typing.h"

#include <array>
#include <cstdint>

#include "stage/Stage.h"
#include "stage/Utf8.h"

namespace exercises {

namespace {

KindSettings typingKind() {
    return {.names = {.check = "checkWords",
                      .closeGood = "removegood",
                      .closeWrong = "removeFeedback",
                      .tryAgain = "playAgain"},
            .closeGood = PopupClose::Remove,
            .closeWrong = PopupClose::Hide,
            .checkKeepsListenerAtGood = true};
}

// `wordButtons` is a direct member and is constructed on every page, so a row without word sounds
// still has to supply settings: the default ones.
WordSoundSettings wordSettingsOf(const TypingPage& row) {
    return row.wordSounds ? row.wordSounds->settings : WordSoundSettings{};
}

// Code points Unicode counts as white space, beyond ASCII's.
constexpr std::array<char32_t, 18> kWideSpaces{0x85,   0xA0,   0x1680, 0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005,
                                               0x2006, 0x2007, 0x2008, 0x2009, 0x200A, 0x2028, 0x2029, 0x202F, 0x3000};

bool isSpace(char32_t c) {
    if (c == ' ' || (c >= '\t' && c <= '\r')) return true;
    // U+205F is tested on its own because the table above does not list it.
    if (c == 0x205F) return true;
    for (const char32_t w : kWideSpaces)
        if (c == w) return true;
    return false;
}

// The code point at `at` and its length in bytes; a stray byte reads as itself.
std::pair<char32_t, std::size_t> decode(std::string_view s, std::size_t at) {
    const auto b = static_cast<unsigned char>(s[at]);
    // The lead byte's high bits give the length: 0xE3, which opens U+3000 (E3 80 80), shifts to
    // 0xE and means three bytes. A continuation byte such as 0x80 fits no pattern and counts as
    // one.
    const std::size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
    // A sequence cut short by the end of the text is also read as one byte. The returned length is
    // therefore at least 1, which the loops in `trim` need in order to finish.
    if (len == 1 || at + len > s.size()) return {b, 1};
    return {stage::sequenceValue(s.substr(at, len)), len};
}

// Only ASCII letters change; every stored answer is an ASCII lower-case letter.
std::string lowerCased(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace

Typing::Typing(const TypingPage& row)
    : ExercisePage(row, typingKind()), wordButtons(wordSettingsOf(row)), row_(row) {}

stage::Clip* Typing::field(std::size_t k) const { return k < wordArr.size() ? wordArr[k].get() : nullptr; }

void Typing::onFrame(int frame) {
    if (frame != 1) return;
    clip().stop();
    startExercise();
    // Frame 1 can come again, and both lists are appended to below; without clearing, old fields
    // would stay in front of the new ones and shift every index.
    wordArr.clear();
    answerArr.clear();
    for (std::size_t k = 0; k < row_.answers.size(); ++k) {
        wordArr.emplace_back(clip().child(fieldName(static_cast<int>(k))));
        answerArr.emplace_back(row_.answers[k]);
    }
    wordButtons.resetWordSounds();
    // Emptied first, so that a row without word sounds leaves the list empty.
    wordButtons.soundArray.clear();
    if (row_.wordSounds) wordButtons.soundArray = soundArrayOf(*row_.wordSounds);
    init();
}

// Attaches the handler but leaves the button deaf to the mouse. `onFocusIn` wakes the check later,
// and a correct check wakes try-again.
void Typing::wireButton(stage::Clip* button, const std::string& name, stage::Handler handler) {
    if (!button) return;
    listen(*button, stage::EventType::Click, name, std::move(handler));
    button->setMouseChildren(false);
    button->setMouseEnabled(false);
}

// Runs at frame 1 and again from `playAgain`, so it must bring every field back to an empty,
// editable state by itself.
void Typing::init() {
    if (row_.wordSounds) wordButtons.wireWordButtons(clip());
    for (std::size_t k = 0; k < wordArr.size(); ++k) {
        stage::Clip* f = field(k);
        if (!f || !f->text()) continue;
        stage::TextField& text = *f->text();
        text.setInput(true);
        listen(*f, stage::EventType::FocusIn, "onFocusIn", [this](stage::Event& e) { onFocusIn(e); });
        text.setMaxChars(1);
        text.setSelectable(true);
        text.setText("");
    }
    stage().setFocus(field(0));
    // After the focus, so that set-up ends with the check disarmed whether or not that focus
    // was reported as a focus-in.
    wireButton(checkBtn, kindSettings.names.check, [this](stage::Event& e) { checkWords(e); });
    wireButton(againBtn, kindSettings.names.tryAgain, [this](stage::Event& e) { playAgain(e); });
}

void Typing::onFocusIn(stage::Event&) {
    if (!checkBtn) return;
    checkBtn->setHandCursor(true);
    checkBtn->setMouseEnabled(true);
}

// Judges all the fields in one pass, without stopping at the first mistake, so that each wrong
// letter is cleared. With the answers f, r, d and the entries F, x, d, the first and third fields
// stay, the second is blanked and the wrong popup opens.
void Typing::checkWords(stage::Event&) {
    if (popupOpen()) return;
    stopSoundsAt(StopMoment::Check, wordButtons.myChannel.get());
    // Starts true and can only be lowered in the loop, so one bad field decides the result.
    flag = true;
    for (std::size_t k = 0; k < wordArr.size(); ++k) {
        stage::Clip* f = field(k);
        if (!f || !f->text()) {
            // A field that is missing or has no text counts as wrong; it is not passed over as it
            // is in `init`.
            flag = false;
            continue;
        }
        if (trim(lowerCased(f->text()->text())) == answerArr[k]) continue;
        f->text()->setText("");
        flag = false;
    }
    if (!flag) {
        fillTextfeild();
        return;
    }
    showGood([this](stage::Event& e) { removegood(e); });
    if (againBtn) {
        againBtn->setHandCursor(true);
        againBtn->setMouseEnabled(true);
    }
    bool focusInField = false;
    for (std::size_t k = 0; k < wordArr.size(); ++k) {
        stage::Clip* f = field(k);
        if (!f || !f->text()) continue;
        f->text()->setSelectable(false);
        // With the listener left on, clicking into a solved field would arm the check again.
        unlisten(*f, stage::EventType::FocusIn, "onFocusIn");
        // Noted during the loop and acted on after it; the focus is dropped only if one of this
        // page's fields holds it.
        focusInField = focusInField || stage().focus() == f;
    }
    // The right letters stay as they are: no field keeps the focus to take more typing.
    if (focusInField) stage().setFocus(nullptr);
}

void Typing::fillTextfeild() {
    showWrong([this](stage::Event& e) { removeFeedback(e); });
}

void Typing::removeFeedback(stage::Event&) { closeWrong(); }

void Typing::removegood(stage::Event&) { closeGood(); }

void Typing::playAgain(stage::Event&) {
    stopSoundsAt(StopMoment::TryAgain, wordButtons.myChannel.get());
    resetAttempts();
    // Both buttons are disarmed before `init`, which wires them afresh in the disabled state.
    disarmCheck();
    disarmAgain();
    init();
    counter = 1;
    for (std::size_t k = 0; k < wordArr.size(); ++k)
        if (stage::Clip* f = field(k); f && f->text()) {
            f->text()->setText("");
            f->text()->setSelectable(true);
        }
}

// Both passes run forwards, because `decode` reads a character from its lead byte and cannot step
// back. For " a " the first pass stops at 1, the second moves `last` to 2, and one byte is kept.
// Text of white space alone leaves `first` and `last` at the end and gives an empty string.
std::string Typing::trim(std::string_view text) {
    std::size_t first = 0;
    while (first < text.size()) {
        const auto [c, len] = decode(text, first);
        if (!isSpace(c)) break;
        first += len;
    }
    std::size_t last = first;  // one past the last character that is not white space
    for (std::size_t at = first; at < text.size();) {
        const auto [c, len] = decode(text, at);
        at += len;
        if (!isSpace(c)) last = at;
    }
    return std::string(text.substr(first, last - first));
}

}  // namespace exercises
