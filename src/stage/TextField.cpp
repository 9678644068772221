/*
 * Holds a field's text and settings and edits the text by whole UTF-8 characters, not bytes.
 * Setters and edits that bear on the field's look raise revision_, so a reader can tell that
 * something changed by comparing numbers; the character limit and selectability leave it alone.
 */
#include "stage/TextField.h"

#include <algorithm>
#include <iterator>

#include "stage/Utf8.h"

namespace stage {

namespace {

// Characters that show nothing of their own: control characters, and the format characters and
// separators that only steer layout (direction overrides, zero-width marks, soft hyphens, tags).
// Typed, they would be invisible letters.
bool invisible(char32_t c) {
    struct Range {
        char32_t first, last;
    };
    static constexpr Range kRanges[] = {
        {0x0000, 0x001F},   {0x007F, 0x009F},   {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},
        {0x06DD, 0x06DD},   {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},
        {0x200B, 0x200F},   {0x2028, 0x202E},   {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},
        {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3},
        {0x1D173, 0x1D17A}, {0xE0001, 0xE0001}, {0xE0020, 0xE007F},
    };
    return std::any_of(std::begin(kRanges), std::end(kRanges),
                       [c](const Range& r) { return c >= r.first && c <= r.last; });
}
}  // namespace

void TextField::setText(std::string utf8) {
    if (utf8 == text_) return;
    text_ = std::move(utf8);
    ++revision_;
}

void TextField::setFormat(const TextFormat& f) {
    format_ = f;
    ++revision_;
}

void TextField::setSize(double w, double h) {
    // std::max with 0.0 first also turns NaN into 0.
    width_ = std::max(0.0, w);
    height_ = std::max(0.0, h);
    ++revision_;
}

void TextField::setInput(bool on) {
    input_ = on;
    ++revision_;
}
// A negative limit becomes 0, which means none. Text already held is not shortened.
void TextField::setMaxChars(int n) { maxChars_ = std::max(0, n); }
void TextField::setSelectable(bool on) { selectable_ = on; }
void TextField::setMultiline(bool on) {
    multiline_ = on;
    ++revision_;
}

void TextField::type(std::string_view utf8) {
    std::size_t have = countCharacters(text_);
    std::size_t i = 0;
    while (i < utf8.size()) {
        const std::size_t len = sequenceLength(utf8, i);
        const char32_t c = sequenceValue(utf8.substr(i, len));
        // A line break lies in the first invisible range, hence the exception. Dropped characters
        // never reach the limit check, so they use up no room.
        if (!invisible(c) || (multiline_ && c == '\n')) {
            // With a limit of 5 and 4 characters held, typing "ab" appends only the "a". Text set
            // from code may already exceed the limit; then nothing is added.
            if (maxChars_ > 0 && have >= static_cast<std::size_t>(maxChars_)) break;
            text_.append(utf8.substr(i, len));
            ++have;
        }
        i += len;
    }
    ++revision_;
}

void TextField::backspace() {
    if (text_.empty()) return;
    text_.erase(lastCharacterStart(text_));
    ++revision_;
}

}  // namespace stage
