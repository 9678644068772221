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
    for (int i = 0; i <= steps; ++i) {
        const double a = (from + (to - from) * i / steps) * std::numbers::pi / 180;
        out.emplace_back(tidy(cx + r * std::cos(a)), tidy(cy + r * std::sin(a)));
    }
}

// Pictures are drawn at 100 units and scaled, so their outline is thinner than a panel's.
Json inked(Json primitive) { return stroked(std::move(primitive), 3, kInk); }

Json translucent(Json primitive, double alpha) {
    primitive["fillAlpha"] = alpha;
    return primitive;
}

// A filled polygon without an outline.
Json plainPolygon(const Points& points, std::uint32_t fill) {
    Json j = path(points);
    j["fill"] = hex(fill);
    return j;
}

// A soft shadow under a control, so that buttons read as things to press.
Json shadowUnder(Json face) {
    auto& box = face.contains("roundRect") ? face["roundRect"] : face["ellipse"];
    box[1] = box[1].get<double>() + 5;
    face["fill"] = hex(kShadow);
    face["fillAlpha"] = 0.2;
    face.erase("stroke");
    return face;
}

// The face of a tab: rounded top corners, a square foot standing on the tab strip's bottom line.
Points tabOutline(double width, double top) {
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
    Points p;
    const int steps = 24;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        p.emplace_back(tidy(x + w * t),
                       tidy(y + h * level - amplitude * std::sin((t * 1.6 + phase) * std::numbers::pi)));
    }
    arc(p, x + w - radius, y + h - radius, radius, 0, 90, 6);
    arc(p, x + radius, y + h - radius, radius, 90, 180, 6);
    p.push_back(p.front());
    return p;
}

std::vector<Json> face(std::uint32_t color) {
    return {inked(ellipse(-34, -30, 68, 64, color)), ellipse(-18, -12, 10, 12, kInk), ellipse(8, -12, 10, 12, kInk),
            inked(ellipse(-6, 4, 12, 8, kBerry)), line({{-9, 16}, {0, 21}, {9, 16}}, 3)};
}

// The primitives of `out` with those of `more` drawn over them.
std::vector<Json> join(std::vector<Json> out, std::vector<Json> more) {
    for (Json& j : more) out.push_back(std::move(j));
    return out;
}

}  // namespace

Json polygon(const Points& points, std::uint32_t fill) {
    Points closed = points;
    if (closed.front() != closed.back()) closed.push_back(closed.front());
    return stroked(plainPolygon(closed, fill), 3, kInk);
}

Json line(const Points& points, double width, std::uint32_t color) { return stroked(path(points), width, color); }

Json outlineOnly(Json primitive, double width, std::uint32_t color) {
    primitive.erase("fill");
    primitive.erase("fillAlpha");
    return stroked(std::move(primitive), width, color);
}

Json& background(Symbol& s) { return s.shape({rect(0, 0, kStageWidth, kStageHeight, kPaper)}); }

Json& panel(Symbol& s, double x, double y, double w, double h, std::uint32_t fill) {
    return s.shape({stroked(roundRect(x, y, w, h, 28, fill), kOutline, kInk)});
}

Json& label(Symbol& s, const std::string& text, double cx, double cy, double width, const TextStyle& style) {
    // Comic Neue's line box is 1.15 × the size, its capitals' middle 0.58 × the size below the top.
    return s.text(text, tidy(cx - width / 2), tidy(cy - 0.58 * style.size), width, tidy(1.15 * style.size), style);
}

std::string capitalised(std::string_view word) {
    std::string out(word);
    if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 'a' + 'A');
    return out;
}

Json& field(Symbol& s, const std::string& name, double x, double y, double w, double h, const TextStyle& style,
            bool multiline) {
    Json& f = s.text("", x, y, w, h, style, name);
    if (multiline) f["text"]["multiline"] = true;
    return f;
}

void buttonFace(Symbol& s, const ButtonLook& look) {
    const Json face = stroked(roundRect(-look.width / 2, -look.height / 2, look.width, look.height,
                                        std::min(22.0, look.height / 2), look.face),
                              kOutline, kInk);
    s.shape({shadowUnder(face), face});
}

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
    for (auto [x, y] : Points{{-18, -8}, {2, -8}, {2, -20}, {22, 0}, {2, 20}, {2, 8}, {-18, 8}})
        head.emplace_back(x * side, y);
    const Json face = stroked(ellipse(-34, -34, 68, 68, kLeaf), kOutline, kInk);
    s.shape({shadowUnder(face), face, stroked(plainPolygon(head, kPanel), 3, kInk)});
    return s;
}

Symbol& tab(ModuleFile& m, const std::string& symbol, const std::string& text, double width) {
    Symbol& s = m.symbol(symbol, {}, 2);
    struct Look {
        int frame;
        double top;
        std::uint32_t face;
    };
    for (const Look& look : {Look{1, 24, kPaper}, Look{2, 8, kSun}}) {
        s.shape({stroked(plainPolygon(tabOutline(width, look.top), look.face), kOutline, kInk)})["frames"] = {
            look.frame, look.frame};
        label(s, text, width / 2, (look.top + kTabBottom) / 2, width - 8, {.size = 24, .bold = true})["frames"] = {
            look.frame, look.frame};
    }
    return s;
}

Json& picture(Symbol& s, const Drawing& drawing, double cx, double cy, double size) {
    Json& p = s.shape(drawing.draw(drawing.color), tidy(cx), tidy(cy));
    p["scaleX"] = tidy(size / 100);
    p["scaleY"] = tidy(size / 100);
    return p;
}

void sceneBackdrop(Symbol& s, double x, double y, double w, double h, std::uint32_t sky) {
    const double radius = 28;
    s.shape({roundRect(x, y, w, h, radius, sky),
             translucent(stroked(plainPolygon(hill(x, y, w, h, radius, 0.58, h * 0.08, 0.3), kLeaf), 3, kInk), 0.6),
             stroked(plainPolygon(hill(x, y, w, h, radius, 0.7, h * 0.06, 1.1), kLeaf), 3, kInk),
             outlineOnly(roundRect(x, y, w, h, radius, kPanel))});
}

void scene(Symbol& s, double x, double y, double w, double h, std::span<const Drawing> drawings) {
    sceneBackdrop(s, x, y, w, h);
    picture(s, {art::sun, kSun}, x + w * 0.84, y + h * 0.2, h * 0.3);
    const double n = static_cast<double>(drawings.size());
    const double size = std::min(h * 0.4, w / (n + 1) * 0.9);
    for (std::size_t i = 0; i < drawings.size(); ++i)
        picture(s, drawings[i], x + w * (static_cast<double>(i) + 1) / (n + 1), y + h * 0.72, size);
}

std::vector<Json> apple(std::uint32_t color) {
    return {inked(ellipse(-40, -32, 80, 76, color)), translucent(ellipse(-26, -18, 12, 20, kPanel), 0.6),
            line({{0, -30}, {4, -46}}, 5), inked(ellipse(4, -52, 26, 13, kLeaf))};
}

std::vector<Json> ball(std::uint32_t color) {
    return {inked(ellipse(-42, -42, 84, 84, color)), inked(ellipse(-16, -42, 32, 84, kPanel)),
            outlineOnly(ellipse(-42, -42, 84, 84, kPanel), 3)};
}

std::vector<Json> cat(std::uint32_t color) {
    return join(
        join({polygon({{-32, -14}, {-28, -46}, {-6, -28}}, color), polygon({{32, -14}, {28, -46}, {6, -28}}, color)},
             face(color)),
        {line({{-12, 8}, {-40, 2}}, 2), line({{-12, 12}, {-40, 16}}, 2), line({{12, 8}, {40, 2}}, 2),
         line({{12, 12}, {40, 16}}, 2)});
}

std::vector<Json> flower(std::uint32_t color) {
    std::vector<Json> out{line({{0, 4}, {0, 48}}, 9), line({{0, 4}, {0, 48}}, 4, kLeaf),
                          inked(ellipse(2, 22, 24, 12, kLeaf))};
    for (int i = 0; i < 6; ++i) {
        const double a = i * std::numbers::pi / 3;
        out.push_back(inked(ellipse(tidy(18 * std::cos(a) - 13), tidy(-14 + 18 * std::sin(a) - 13), 26, 26, color)));
    }
    out.push_back(inked(ellipse(-12, -26, 24, 24, kSun)));
    return out;
}

std::vector<Json> kite(std::uint32_t color) {
    return {line({{0, 30}, {-10, 38}, {6, 44}, {-4, 50}}, 3), polygon({{-10, 34}, {-2, 40}, {-12, 42}}, kSun),
            polygon({{0, -48}, {30, -10}, {0, 30}, {-30, -10}}, color), line({{0, -48}, {0, 30}}, 2),
            line({{-30, -10}, {30, -10}}, 2)};
}

std::vector<Json> sun(std::uint32_t color) {
    std::vector<Json> out;
    for (int i = 0; i < 8; ++i) {
        const double a = i * std::numbers::pi / 4;
        out.push_back(
            line({{tidy(32 * std::cos(a)), tidy(32 * std::sin(a))}, {tidy(46 * std::cos(a)), tidy(46 * std::sin(a))}},
                 6, color));
    }
    out.push_back(inked(ellipse(-27, -27, 54, 54, color)));
    out.push_back(ellipse(-12, -8, 6, 8, kInk));
    out.push_back(ellipse(6, -8, 6, 8, kInk));
    out.push_back(line({{-10, 8}, {0, 13}, {10, 8}}, 3));
    return out;
}

std::vector<Json> tree(std::uint32_t color) {
    return {inked(rect(-8, 4, 16, 44, kBerry)), inked(ellipse(-42, -48, 84, 66, color)),
            ellipse(-20, -30, 10, 10, kBerry), ellipse(10, -20, 10, 10, kBerry), ellipse(-4, -40, 10, 10, kBerry)};
}

std::vector<Json> book(std::uint32_t color) {
    std::vector<Json> out{inked(roundRect(-48, -30, 96, 66, 6, color)),
                          polygon({{-44, -34}, {0, -26}, {0, 30}, {-44, 24}}, kPanel),
                          polygon({{44, -34}, {0, -26}, {0, 30}, {44, 24}}, kPanel)};
    for (double y : {-18.0, -6.0, 6.0}) {
        out.push_back(line({{-36, y - 4}, {-8, y + 1}}, 2, kSky));
        out.push_back(line({{36, y - 4}, {8, y + 1}}, 2, kSky));
    }
    return out;
}

}  // namespace content::art
