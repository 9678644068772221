#include "Art.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace content::art {

using namespace palette;

namespace {

// Computed points are kept to hundredths, so that the files stay short and read the same on
// every build.
double tidy(double v) { return std::round(v * 100) / 100; }

// Points on a circle's arc from `from` to `to` degrees (y points down: 90 is straight below).
void arc(Points& out, double cx, double cy, double r, double from, double to, int steps) {
    // Both ends are included, so `steps` segments give steps + 1 points: 180 to 270 degrees in 6
    // steps is 7 points, 15 degrees apart, from (cx - r, cy) to (cx, cy - r). `steps` must be
    // above zero, as the next line divides by it.
    for (int i = 0; i <= steps; ++i) {
        // The angles are doubles, so i / steps is not cut to a whole number here.
        const double a = (from + (to - from) * i / steps) * std::numbers::pi / 180;
        out.emplace_back(tidy(cx + r * std::cos(a)), tidy(cy + r * std::sin(a)));
    }
}

// Changes the fill alone; a stroke already on the primitive keeps its own settings, so an outlined
// hill can have a faint body and a firm edge.
Json translucent(Json primitive, double alpha) {
    primitive["fillAlpha"] = alpha;
    return primitive;
}

// A filled polygon without an outline.
Json plainPolygon(const Points& points, std::uint32_t fill) {
    // The points are taken as given and the path is not closed. A caller that adds a stroke and
    // wants the last edge drawn repeats the first point, or uses polygon(), which does so itself.
    Json j = path(points);
    j["fill"] = hex(fill);
    return j;
}

// A soft shadow under a control, so that buttons read as things to press.
Json shadowUnder(Json face) {
    // Works only for a roundRect or an ellipse, since whatever is not the first is taken for the
    // second. `face` is a copy, so the caller can still draw the original over its shadow.
    auto& box = face.contains("roundRect") ? face["roundRect"] : face["ellipse"];
    // The second number of the box is its y: a face whose top is at -30 gets a shadow whose top is
    // at -25.
    box[1] = box[1].get<double>() + 5;
    face["fill"] = hex(kShadow);
    face["fillAlpha"] = 0.2;
    // The copied outline has to go, or the shadow would show a hard edge below the button.
    face.erase("stroke");
    return face;
}

// The face of a tab: rounded top corners, a square foot standing on the tab strip's bottom line.
Points tabOutline(double width, double top) {
    // Starts and ends at the bottom left corner, so the outline is closed for stroking. The two
    // arcs run from (0, top + 14) to (14, top) and from (width - 14, top) to (width, top + 14),
    // and the path joins them with the straight edges. The width must be at least 28, or the
    // corners would cross.
    const double r = 14;
    Points p{{0, kTabBottom}};
    arc(p, r, top + r, r, 180, 270, 6);
    arc(p, width - r, top + r, r, 270, 360, 6);
    p.emplace_back(width, kTabBottom);
    p.emplace_back(0, kTabBottom);
    return p;
}

// A hill across a scene frame: a wavy top from the left side to the right, then the frame's
// rounded bottom corners, so that the grass never leaves the frame.
Points hill(double x, double y, double w, double h, double radius, double level, double amplitude, double phase) {
    // `level` is the height of the wave's middle as a share of h, measured from the top, while
    // `amplitude` is in units. With h = 400, level 0.7 and amplitude 24 the top runs between y +
    // 256 and y + 304. At the sides it must stay above y + h - radius, where the corner arcs
    // begin, or the outline would double back.
    Points p;
    const int steps = 24;
    for (int i = 0; i <= steps; ++i) {
        // t goes from 0 to 1 across the frame and the sine covers 1.6 half turns, so a hill shows
        // four fifths of a full wave; `phase` shifts where it begins.
        const double t = static_cast<double>(i) / steps;
        p.emplace_back(tidy(x + w * t),
                       tidy(y + h * level - amplitude * std::sin((t * 1.6 + phase) * std::numbers::pi)));
    }
    // The wave ended on the right side, so the path goes on down that side, round the right
    // corner, along the bottom and round the left one. Swapping the arcs would make the outline
    // cross itself.
    arc(p, x + w - radius, y + h - radius, radius, 0, 90, 6);
    arc(p, x + radius, y + h - radius, radius, 90, 180, 6);
    p.push_back(p.front());
    return p;
}

}  // namespace

// Adds the first point again at the end when it is not there yet, so that the stroke runs round
// the whole shape: a triangle of 3 points becomes a path of 4. `points` must not be empty, because
// its first and last elements are read at once.
Json polygon(const Points& points, std::uint32_t fill) {
    Points closed = points;
    if (closed.front() != closed.back()) closed.push_back(closed.front());
    return stroked(plainPolygon(closed, fill), 3, kInk);
}

// The path stays open and gets no fill here, so a bent line such as a mouth remains a stroke.
Json line(const Points& points, double width, std::uint32_t color) { return stroked(path(points), width, color); }

// Drops the fill and its alpha, so the colour a caller gave to the primitive has no effect; only
// its geometry is kept. Used to draw an edge again over parts that were painted across it.
Json outlineOnly(Json primitive, double width, std::uint32_t color) {
    primitive.erase("fill");
    primitive.erase("fillAlpha");
    return stroked(std::move(primitive), width, color);
}

Json& background(Symbol& s) { return s.shape({rect(0, 0, kStageWidth, kStageHeight, kPaper)}); }

// The corner radius of 28 is also the one sceneBackdrop() uses, so a scene and a panel have the
// same corners; change both together.
Json& panel(Symbol& s, double x, double y, double w, double h, std::uint32_t fill) {
    return s.shape({stroked(roundRect(x, y, w, h, 28, fill), kOutline, kInk)});
}

// (cx, cy) is the middle of the capitals, not the corner of the text box. At size 24 the box
// starts 13.92 above cy and is 27.6 high; with cx = 100 and a width of 80 it starts at x = 60.
Json& label(Symbol& s, const std::string& text, double cx, double cy, double width, const TextStyle& style) {
    // Comic Neue's line box is 1.15 × the size, its capitals' middle 0.58 × the size below the top.
    return s.text(text, tidy(cx - width / 2), tidy(cy - 0.58 * style.size), width, tidy(1.15 * style.size), style);
}

// Only a first letter from a to z is changed, whatever the locale. An empty word, a digit or the
// first byte of an accented UTF-8 letter comes back as it was.
std::string capitalised(std::string_view word) {
    std::string out(word);
    if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 'a' + 'A');
    return out;
}

// Adds an empty text under a name. Unlike in label(), x and y are the top left corner of the box
// and are passed on without centring or rounding. The multiline key is written only when it is
// wanted.
Json& field(Symbol& s, const std::string& name, double x, double y, double w, double h, const TextStyle& style,
            bool multiline) {
    Json& f = s.text("", x, y, w, h, style, name);
    if (multiline) f["text"]["multiline"] = true;
    return f;
}

// The face is centred on the symbol's origin, so a button is placed by its middle. The corner
// radius is at most half the height: a height of 60 gives 22, a height of 40 gives 20.
void buttonFace(Symbol& s, const ButtonLook& look) {
    const Json face = stroked(roundRect(-look.width / 2, -look.height / 2, look.width, look.height,
                                        std::min(22.0, look.height / 2), look.face),
                              kOutline, kInk);
    // The shadow comes first, so that the face covers all of it but the strip that sticks out
    // below.
    s.shape({shadowUnder(face), face});
}

// The label is centred on the same origin as the face and is 16 narrower, which leaves 8 free on
// either side.
Symbol& button(ModuleFile& m, const std::string& symbol, const std::string& text, const ButtonLook& look) {
    Symbol& s = m.symbol(symbol);
    buttonFace(s, look);
    label(s, text, 0, 0, look.width - 16, {.size = look.labelSize, .bold = true});
    return s;
}

Symbol& arrowButton(ModuleFile& m, const std::string& symbol, Arrow direction) {
    Symbol& s = m.symbol(symbol);
    const double side = direction == Arrow::Next ? 1 : -1;
    Points head;
    // The points describe an arrow to the right; multiplying x by -1 mirrors it for any direction
    // but Next, moving the tip from 22 to -22. The arrow is symmetric about y = 0, so y needs no
    // change.
    for (auto [x, y] : Points{{-18, -8}, {2, -8}, {2, -20}, {22, 0}, {2, 20}, {2, 8}, {-18, 8}})
        head.emplace_back(x * side, y);
    const Json face = stroked(ellipse(-34, -34, 68, 68, kLeaf), kOutline, kInk);
    s.shape({shadowUnder(face), face, stroked(plainPolygon(head, kPanel), 3, kInk)});
    return s;
}

// The symbol has two frames, one for each look of the tab. The second look is in another colour
// and 16 units taller, while the foot stays on the same line in both.
Symbol& tab(ModuleFile& m, const std::string& symbol, const std::string& text, double width) {
    Symbol& s = m.symbol(symbol, {}, 2);
    // The frame a look belongs to, the y of its top edge and its fill.
    struct Look {
        int frame;
        double top;
        std::uint32_t face;
    };
    for (const Look& look : {Look{1, 24, kPaper}, Look{2, 8, kSun}}) {
        // The frame number is given twice, as the first and last frame, so that the shape stands
        // in that frame alone.
        s.shape({stroked(plainPolygon(tabOutline(width, look.top), look.face), kOutline, kInk)})["frames"] = {
            look.frame, look.frame};
        // The text sits halfway between the look's top and the foot, so it is 8 units higher in
        // the second frame. It needs the same frame pair as its shape.
        label(s, text, width / 2, (look.top + kTabBottom) / 2, width - 8, {.size = 24, .bold = true})["frames"] = {
            look.frame, look.frame};
    }
    return s;
}

void sceneBackdrop(Symbol& s, double x, double y, double w, double h, std::uint32_t sky) {
    const double radius = 28;
    s.shape({roundRect(x, y, w, h, radius, sky),
             translucent(stroked(plainPolygon(hill(x, y, w, h, radius, 0.58, h * 0.08, 0.3), kLeaf), 3, kInk), 0.6),
             stroked(plainPolygon(hill(x, y, w, h, radius, 0.7, h * 0.06, 1.1), kLeaf), 3, kInk),
             outlineOnly(roundRect(x, y, w, h, radius, kPanel))});
}

}  // namespace content::art
