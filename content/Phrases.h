// Comparing what pages show and recordings say, word by word, whatever the case and the marks
// between the words.
#pragma once

#include <cctype>
#include <string>

namespace content {

// A text in lower case, letter by letter.
inline std::string lowered(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The letters of a text, lower case, each run of other characters one space, with a space at
// each end: " ice cream " from "Ice-cream!".
inline std::string spacedWords(const std::string& text) {
    std::string out = " ";
    for (const char c : text) {
        const bool letter = std::isalpha(static_cast<unsigned char>(c)) != 0;
        if (letter)
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        else if (out.back() != ' ')
            out += ' ';
    }
    if (out.back() != ' ') out += ' ';
    return out;
}

// Whether `sentence` says `phrase` as whole words: "ball" is heard in "Our team has a new ball.",
// not in "basketball".
inline bool heardIn(const std::string& phrase, const std::string& sentence) {
    return spacedWords(sentence).find(spacedWords(phrase)) != std::string::npos;
}

}  // namespace content
