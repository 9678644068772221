// The vector drawing layer of a clip: fills, strokes with round caps and images, kept as a list of
// primitives that the renderer draws and that hit testing and bounds read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "stage/Color.h"
#include "stage/Geometry.h"

namespace stage {

struct LineStyle {
    double width = 1;
    Rgba color;  // colour with its alpha
};

struct Fill {
    Rgba color;
};

// One drawn primitive, in the clip's own coordinates.
struct Primitive {
    enum class Kind { Rect, RoundRect, Ellipse, Path, Image, Picture };
    Kind kind = Kind::Rect;
    Rect box;                         // Rect, RoundRect, Ellipse, Image, Picture
    double radius = 0;                // RoundRect corner radius
    std::vector<Point> points;        // Path: a polyline from a moveTo through its lineTos
    std::optional<Fill> fill;         // filled area (a Path is closed for filling)
    std::optional<LineStyle> stroke;  // outline, or the line of a Path; round caps and joins
    std::string image;                // Image: path relative to the application folder
    std::string emoji;                // Picture: the character of the picture font it shows
    std::string word;                 // Picture: what it shows, in a frame, where that font lacks it
};

class Graphics {
public:
    void clear();
    void lineStyle(double width, std::uint32_t color, double alpha = 1);
    void noLineStyle();
    void beginFill(std::uint32_t color, double alpha = 1);
    void endFill();
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void drawRect(double x, double y, double w, double h);
    // Corner radius, not diameter.
    void drawRoundRect(double x, double y, double w, double h, double radius);
    void drawEllipse(double x, double y, double w, double h);
    void drawImage(const std::string& path, double x, double y, double w, double h);
    // A picture of the picture font fitted into the box; the renderer draws `word` in a frame
    // instead where the font cannot draw `emoji`.
    void drawPicture(const std::string& emoji, const std::string& word, double x, double y, double w, double h);
    // Adds a ready-made primitive (artwork read from a module file).
    void add(Primitive p);

    const std::vector<Primitive>& primitives() const { return prims_; }
    bool empty() const { return prims_.empty(); }
    // Everything drawn, strokes included with half their width on each side.
    std::optional<Rect> bounds() const;
    // Whether the point lies on a fill, a stroke, an image or a picture.
    bool contains(Point p) const;
    // Bumped on every change so a renderer can tell whether to redraw.
    std::uint64_t revision() const { return revision_; }

private:
    void shape(Primitive p);
    void touch() { ++revision_; }

    std::vector<Primitive> prims_;
    std::optional<LineStyle> line_;
    std::optional<Fill> fill_;
    std::optional<std::size_t> openPath_;  // index of the path that lineTo extends
    Point pen_;
    std::uint64_t revision_ = 0;
};

}  // namespace stage
