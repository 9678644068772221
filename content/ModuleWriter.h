// Writes module files: a symbol library of artwork and placed children, in the format the stage
// reads, and the list of recordings the modules need.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "stage/TextFormat.h"

namespace content {

using Json = nlohmann::json;

// The course's colours, so every screen has the same look.
namespace palette {
inline constexpr std::uint32_t kInk = 0x2b2d42;     // text and outlines
inline constexpr std::uint32_t kPaper = 0xfdf6e3;   // backgrounds
inline constexpr std::uint32_t kPanel = 0xffffff;   // panels
inline constexpr std::uint32_t kSky = 0x8ecae6;     // calm accents
inline constexpr std::uint32_t kNight = 0x1d3557;   // a sky after dark
inline constexpr std::uint32_t kSun = 0xffb703;     // buttons
inline constexpr std::uint32_t kLeaf = 0x90be6d;    // right, go on
inline constexpr std::uint32_t kBerry = 0xe76f51;   // try again
inline constexpr std::uint32_t kShadow = 0x000000;  // shadows, with alpha
}  // namespace palette

std::string hex(std::uint32_t color);

// One primitive of a shape placement.
Json rect(double x, double y, double w, double h, std::uint32_t fill, double fillAlpha = 1);
Json roundRect(double x, double y, double w, double h, double radius, std::uint32_t fill, double fillAlpha = 1);
Json ellipse(double x, double y, double w, double h, std::uint32_t fill);
Json path(const std::vector<std::pair<double, double>>& points);
// Adds an outline to a primitive.
Json stroked(Json primitive, double width, std::uint32_t color, double alpha = 1);

struct TextStyle {
    double size = 28;
    std::uint32_t color = palette::kInk;
    bool bold = false;
    std::string align = "center";
    std::string font = stage::kCourseFont;
};

class Symbol {
public:
    Symbol(std::string name, std::string className, int frames);

    // Places artwork or an instance; each returns the placement so that callers can add keys
    // ("frames", "alpha", "visible", "scaleX").
    Json& shape(std::vector<Json> primitives, double x = 0, double y = 0, std::string name = {});
    Json& text(const std::string& text, double x, double y, double w, double h, const TextStyle& style = {},
               std::string name = {});
    Json& input(double x, double y, double w, double h, int maxChars, const TextStyle& style, std::string name);
    Json& instance(const std::string& symbol, std::string name, double x, double y);
    // A picture of the picture font in a w × h box at (x, y), shown as `word` where it cannot be drawn.
    Json& picture(const std::string& emoji, const std::string& word, double x, double y, double w, double h);
    // An image file of the application folder drawn into a w × h box at (x, y).
    Json& image(const std::string& path, double x, double y, double w, double h);

    const std::string& name() const { return name_; }
    Json toJson() const;

private:
    Json& add(Json placement);
    std::string name_;
    std::string className_;
    int frames_;
    std::vector<Json> children_;
};

class ModuleFile {
public:
    // `path` relative to the application folder, without ".json".
    explicit ModuleFile(std::string path) : path_(std::move(path)) {}

    Symbol& symbol(const std::string& name, const std::string& className = {}, int frames = 1);
    void setRoot(const std::string& name) { root_ = name; }
    const std::string& path() const { return path_; }
    // The folder the module's relative sound paths start from.
    std::string folder() const;

    // The file's text.
    std::string bytes() const;
    // Writes the file only when its bytes change, so that an unchanged build touches nothing.
    void write(const std::filesystem::path& appDir) const;

private:
    std::string path_;
    std::string root_;
    std::map<std::string, Symbol> symbols_;
};

// Every recording the modules play: a path relative to the application folder and the phrase
// the speech synthesizer says for it.
class Recordings {
public:
    // `modulePath` is the module that plays it, `soundPath` the path as its code writes it.
    void add(const ModuleFile& module, const std::string& soundPath, const std::string& phrase);
    void write(const std::filesystem::path& appDir) const;

private:
    std::map<std::string, std::string> entries_;
};

// The parts spoken as one phrase: each ends with a full stop unless it already ends with a
// sentence's mark, so "At Sami's House!" is not read as "House!.".
std::string spokenSentences(std::initializer_list<std::string_view> parts);

// Writes bytes to a file only when they differ from what it holds.
void writeIfChanged(const std::filesystem::path& file, const std::string& bytes);

}  // namespace content
