// Walking UTF-8 text: where its characters start and end, how many there are, and what code
// point a sequence holds. Two readings of a sequence: `sequenceValue` takes the bytes as they come
// (typed text, answers), `decodeChecked` refuses anything not well-formed (names in messages).
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace stage {

// A byte that continues a sequence rather than starting one.
inline bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The characters (code points) of UTF-8 text: every byte but a continuation byte starts one.
inline std::size_t countCharacters(std::string_view utf8) {
    std::size_t n = 0;
    for (char c : utf8) n += isContinuation(c) ? 0 : 1;
    return n;
}

// The bytes of the character at `at`: its first byte and the continuation bytes after it.
inline std::size_t sequenceLength(std::string_view utf8, std::size_t at) {
    std::size_t len = 1;
    while (at + len < utf8.size() && isContinuation(utf8[at + len])) ++len;
    return len;
}

// Where the last character of non-empty text starts.
inline std::size_t lastCharacterStart(std::string_view utf8) {
    std::size_t at = utf8.size() - 1;
    while (at > 0 && isContinuation(utf8[at])) --at;
    return at;
}

// The code point of one sequence, its length taken as given: the first byte's payload bits
// followed by six bits of each byte after it. A single byte is its own value.
inline char32_t sequenceValue(std::string_view sequence) {
    const auto lead = static_cast<unsigned char>(sequence[0]);
    if (sequence.size() == 1) return lead;
    char32_t cp = lead & (0x7F >> sequence.size());
    for (std::size_t i = 1; i < sequence.size(); ++i) cp = (cp << 6) | (static_cast<unsigned char>(sequence[i]) & 0x3F);
    return cp;
}

// The length of the UTF-8 sequence at the start of `s` and its code point; 0 where the bytes are
// no well-formed sequence (overlong forms and surrogates included).
inline std::size_t decodeChecked(std::string_view s, char32_t& cp) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b = byte(0);
    std::size_t n = 0;
    if (b < 0x80) {
        cp = b;
        return 1;
    }
    if (b >= 0xc2 && b <= 0xdf) {
        n = 2;
        cp = b & 0x1fu;
    } else if (b >= 0xe0 && b <= 0xef) {
        n = 3;
        cp = b & 0x0fu;
    } else if (b >= 0xf0 && b <= 0xf4) {
        n = 4;
        cp = b & 0x07u;
    } else {
        return 0;
    }
    if (s.size() < n) return 0;
    for (std::size_t i = 1; i < n; ++i) {
        if (!isContinuation(s[i])) return 0;
        cp = cp << 6 | (byte(i) & 0x3fu);
    }
    static constexpr std::array<char32_t, 5> kLeast = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[n] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return 0;
    return n;
}

}  // namespace stage
