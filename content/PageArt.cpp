#include "PageArt.h"

#include <algorithm>

#include "Sections.h"
#include "stage/TextField.h"

namespace content::pageart {

using namespace palette;

void title(Symbol& page, const std::string& instruction, int unit, double indent) {
    const double width = 940 - indent;
    const double cx = section::kCentre + indent / 2;
    // As large as fits the line, and never smaller than the page's other labels.
    const double size = std::clamp(width / std::max(1.0, textWidth(instruction, 1)) * 0.95, 24.0, 32.0);
    art::label(page, instruction, cx, 130, width, {.size = size, .bold = true});
    art::label(page, section::unitLine(unit), cx, 170, width, {.size = 24, .color = kBerry});
}

std::string soundButton(ModuleFile& m, const std::string& className) {
    const std::string symbol = className + "_sound";
    Symbol& s = m.symbol(symbol);
    const double r = kSoundButtonSize / 2;
    const Json face = stroked(ellipse(-r, -r, kSoundButtonSize, kSoundButtonSize, kSky), 3, kInk);
    s.shape({face});
    art::label(s, "\u266A", 0, 2, kSoundButtonSize, {.size = 28, .bold = true});
    return symbol;
}

Json& picture(Symbol& s, const std::string& emoji, double cx, double cy, double size) {
    return art::label(s, emoji, cx, cy, size * 1.6, {.size = size * 0.8, .font = "Noto Color Emoji"});
}

double textWidth(const std::string& utf8, double size) {
    return static_cast<double>(stage::utf8Length(utf8)) * size * 0.5;
}

void addWordSounds(Recordings& recordings, const ModuleFile& m, std::string_view folder,
                   const std::vector<std::string>& phrases) {
    for (std::size_t n = 0; n < phrases.size(); ++n)
        recordings.add(m, "sounds/" + std::string(folder) + "/word" + std::to_string(n) + ".mp3", phrases[n]);
}

}  // namespace content::pageart
