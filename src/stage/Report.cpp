/*
 * Writes problem lines to standard error and makes names taken from files fit to print. A name is
 * walked one decoded character at a time, each becoming itself or an escape, until the limit is
 * reached.
 */
#include "stage/Report.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>

#include "stage/Utf8.h"

namespace stage {

void reportProblem(std::string_view line) {
    std::string text = "english-course: ";
    text += line;
    text += '\n';
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(STDERR_FILENO, text.data() + done, text.size() - done);
        // A signal that interrupts the write is no failure, so the rest is tried again; other
        // errors drop what is left.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

namespace {

// Characters that do not show as themselves: C0 and C1 controls, DEL, and the marks that change
// the direction of the text around them.
bool needsEscape(char32_t cp) {
    // The backslash is escaped too, so that a name holding a typed \n shows as \\n and is not
    // taken for a newline.
    return cp < 0x20 || (cp >= 0x7f && cp <= 0x9f) || cp == '\\' || cp == 0x061c || cp == 0x200e || cp == 0x200f ||
           (cp >= 0x202a && cp <= 0x202e) || (cp >= 0x2066 && cp <= 0x2069);
}

std::string escaped(char32_t cp) {
    switch (cp) {
    case '\\':
        return "\\\\";
    case '\n':
        return "\\n";
    case '\t':
        return "\\t";
    case '\r':
        return "\\r";
    case 0x1b:
        return "\\e";
    default:
        break;
    }
    char out[16];
    std::snprintf(out, sizeof out, cp < 0x80 ? "\\x%02X" : "\\u%04X", static_cast<unsigned>(cp));
    return out;
}

}  // namespace

std::string shownName(std::string_view name, std::size_t most) {
    std::string out;
    std::size_t shown = 0;  // characters of `out`, escapes counted in full
    for (std::size_t i = 0; i < name.size();) {
        char32_t cp = 0;
        std::size_t n = decodeChecked(name.substr(i), cp);
        std::string piece;
        std::size_t chars = 1;
        if (n == 0) {
            char byte[8];
            std::snprintf(byte, sizeof byte, "\\x%02X", static_cast<unsigned>(static_cast<unsigned char>(name[i])));
            piece = byte;
            chars = piece.size();
            // An undecodable byte is stepped over alone, so the loop always moves on.
            n = 1;
        } else if (needsEscape(cp)) {
            piece = escaped(cp);
            chars = piece.size();
        } else {
            piece = name.substr(i, n);
        }
        // Escapes are never split: with 39 of 40 characters shown, a \xFF (4) ends the name. The
        // note about the length is not counted.
        if (shown + chars > most) {
            out += "… (" + std::to_string(name.size()) + " bytes)";
            break;
        }
        out += piece;
        shown += chars;
        i += n;
    }
    return out;
}

}  // namespace stage
