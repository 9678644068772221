/*
 * Keeps a field's UTF-8 text and edits it by whole characters, so typing and deleting do not split
 * a multi-byte sequence in valid input. Changes to the text, format, size, input mode or line mode
 * raise a revision number that lets a reader notice them; the typing limit and selectability do
 * not.
 */
#include "stage/TextField.h"

#include <algorithm>

namespace stage {

namespace {
// Bytes of the form 10xxxxxx continue a character: in C3 A9, two bytes for one letter, C3 starts
// it and A9 continues it.
bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

std::size_t utf8Length(std::string_view s) {
    return static_cast<std::size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return !continuation(static_cast<unsigned char>(c)); }));
}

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
    width_ = std::max(0.0, w);
    height_ = std::max(0.0, h);
    ++revision_;
}

void TextField::setInput(bool on) {
    input_ = on;
    ++revision_;
}
void TextField::setMaxChars(int n) { maxChars_ = std::max(0, n); }
void TextField::setSelectable(bool on) { selectable_ = on; }
void TextField::setMultiline(bool on) {
    multiline_ = on;
    ++revision_;
}

void TextField::type(std::string_view utf8) {
    std::size_t have = utf8Length(text_);
    std::size_t i = 0;
    while (i < utf8.size()) {
        std::size_t len = 1;
        while (i + len < utf8.size() && continuation(static_cast<unsigned char>(utf8[i + len]))) ++len;
        const char c = utf8[i];
        const bool control = static_cast<unsigned char>(c) < 0x20 && !(multiline_ && c == '\n');
        if (!control) {
            // The count is in characters, and once the field is full the rest of the input is
            // dropped.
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
    std::size_t end = text_.size() - 1;
    while (end > 0 && continuation(static_cast<unsigned char>(text_[end]))) --end;
    text_.erase(end);
    ++revision_;
}

}  // namespace stage
