// Drawing helpers every module of the course is drawn with: backgrounds, panels, labels, buttons,
// arrow buttons, tabs and a scene's sky and hills, so that the whole course keeps one look.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ModuleWriter.h"

namespace content::art {

inline constexpr double kStageWidth = 1024;
inline constexpr double kStageHeight = 768;
// Hosts keep the strip above this line for their tabs; a module shown in a host draws below it.
inline constexpr double kContentTop = 88;
// The outline every panel, button and picture is drawn with.
inline constexpr double kOutline = 4;

using Points = std::vector<std::pair<double, double>>;

// A closed filled polygon with an ink outline.
Json polygon(const Points& points, std::uint32_t fill);
// An open line, round capped.
Json line(const Points& points, double width, std::uint32_t color = palette::kInk);
// A primitive with its fill taken away: only the outline is drawn.
Json outlineOnly(Json primitive, double width = kOutline, std::uint32_t color = palette::kInk);

// The opaque paper that covers the whole stage.
Json& background(Symbol& s);
// A rounded panel with an ink outline.
Json& panel(Symbol& s, double x, double y, double w, double h, std::uint32_t fill = palette::kPanel);
// One line of text centred on (cx, cy); `width` is the box it is centred in.
Json& label(Symbol& s, const std::string& text, double cx, double cy, double width, const TextStyle& style);
// "practice" → "Practice": a name from the module tree as a label shows it.
std::string capitalised(std::string_view word);
// A text field the program writes, empty in the artwork.
Json& field(Symbol& s, const std::string& name, double x, double y, double w, double h, const TextStyle& style,
            bool multiline = false);

struct ButtonLook {
    double width = 240;
    double height = 80;
    double labelSize = 36;
    std::uint32_t face = palette::kSun;
};
// The opaque rounded face of a button, with its outline and shadow, centred on the origin.
void buttonFace(Symbol& s, const ButtonLook& look);
// A button symbol centred on its origin: its face and its label.
Symbol& button(ModuleFile& m, const std::string& symbol, const std::string& label, const ButtonLook& look = {});

enum class Arrow { Back, Next };
// A round button with an arrow, centred on its origin.
Symbol& arrowButton(ModuleFile& m, const std::string& symbol, Arrow direction);

// A two-frame tab standing on y = 0..`kTabBottom` of its origin: frame 1 the normal look, frame 2
// the marked one (a brighter, taller face); the label on both.
inline constexpr double kTabBottom = 84;
Symbol& tab(ModuleFile& m, const std::string& symbol, const std::string& label, double width);

// The sky and the hills of a scene, in their frame, with nothing in them: the grass's top lies at
// about 0.58 of the height.
void sceneBackdrop(Symbol& s, double x, double y, double w, double h, std::uint32_t sky = palette::kSky);

}  // namespace content::art
