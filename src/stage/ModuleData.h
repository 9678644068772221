// A module file as parsed: a library of named symbols and the name of the root symbol. The stage
// builds clips from it; nothing here runs code.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "stage/Graphics.h"
#include "stage/TextFormat.h"

namespace stage {

struct TextSpec {
    std::string text;
    TextFormat format;
    double width = 100;
    double height = 30;
    bool input = false;
    int maxChars = 0;  // 0: no limit
    bool selectable = false;
    bool multiline = false;
};

struct ImageSpec {
    std::string path;  // relative to the application folder, checked to stay inside it
    double width = 0;
    double height = 0;
};

// A picture of the picture font, and the word shown in its place where the font cannot draw it.
struct PictureSpec {
    std::string emoji;
    std::string word;
    double width = 0;
    double height = 0;
};

// What a placement puts on the timeline: an instance of a library symbol, or a leaf of artwork.
using PlacedContent =
    std::variant<std::string /*symbol name*/, std::vector<Primitive> /*shape*/, TextSpec, ImageSpec, PictureSpec>;

struct Placement {
    PlacedContent content;
    std::string name;  // instance name; may be empty
    double x = 0, y = 0, scaleX = 1, scaleY = 1, alpha = 1;
    bool visible = true;
    int firstFrame = 1;  // the frames the child stands on, inclusive
    int lastFrame = 1;

    bool spans(int frame) const { return frame >= firstFrame && frame <= lastFrame; }
};

struct SymbolDef {
    std::string name;
    std::string className;  // empty: a plain clip with no script
    int frames = 1;
    std::vector<Placement> children;  // bottom to top
};

struct ModuleData {
    std::string root;
    std::map<std::string, SymbolDef, std::less<>> symbols;

    const SymbolDef* symbol(std::string_view name) const {
        auto it = symbols.find(name);
        return it == symbols.end() ? nullptr : &it->second;
    }
};

}  // namespace stage
