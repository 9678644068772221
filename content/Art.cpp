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

void wheels(std::vector<Json>& out, double left, double right) {
    for (double x : {left, right}) {
        out.push_back(inked(ellipse(x, 12, 22, 22, kInk)));
        out.push_back(ellipse(x + 7, 19, 8, 8, kPanel));
    }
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

std::vector<Json> bug(std::uint32_t color) {
    std::vector<Json> out;
    for (double x : {-18.0, -10.0, -2.0}) {
        out.push_back(line({{x, 0}, {x - 8, -24}}, 3));
        out.push_back(line({{x, 0}, {x - 8, 24}}, 3));
    }
    out.push_back(line({{-38, -10}, {-46, -32}}, 3));
    out.push_back(line({{-32, -10}, {-26, -32}}, 3));
    out.push_back(inked(ellipse(2, -20, 46, 40, color)));
    out.push_back(inked(ellipse(-24, -12, 28, 24, color)));
    out.push_back(inked(ellipse(-46, -14, 26, 26, color)));
    out.push_back(ellipse(-40, -8, 7, 7, kPanel));
    return out;
}

std::vector<Json> arrow(std::uint32_t color) {
    return {polygon({{-46, -10}, {12, -10}, {12, -26}, {46, 0}, {12, 26}, {12, 10}, {-46, 10}}, color)};
}

std::vector<Json> ball(std::uint32_t color) {
    return {inked(ellipse(-42, -42, 84, 84, color)), inked(ellipse(-16, -42, 32, 84, kPanel)),
            outlineOnly(ellipse(-42, -42, 84, 84, kPanel), 3)};
}

std::vector<Json> bus(std::uint32_t color) {
    std::vector<Json> out{inked(roundRect(-48, -32, 96, 54, 8, color))};
    for (int i = 0; i < 4; ++i) out.push_back(stroked(rect(-40 + i * 21, -24, 15, 16, kSky), 2, kInk));
    wheels(out, -36, 14);
    return out;
}

std::vector<Json> car(std::uint32_t color) {
    std::vector<Json> out{polygon({{-28, -6}, {-18, -30}, {18, -30}, {30, -6}}, color),
                          polygon({{-20, -8}, {-14, -24}, {-2, -24}, {-2, -8}}, kSky),
                          polygon({{4, -8}, {4, -24}, {14, -24}, {22, -8}}, kSky),
                          inked(roundRect(-48, -8, 96, 30, 8, color))};
    wheels(out, -34, 12);
    return out;
}

std::vector<Json> box(std::uint32_t color) {
    return {inked(rect(-36, -20, 72, 58, color)), inked(rect(-42, -34, 84, 16, color))};
}

std::vector<Json> gift(std::uint32_t color) {
    return join(box(color), {inked(rect(-6, -34, 12, 72, kBerry)), inked(ellipse(-24, -48, 22, 15, kBerry)),
                             inked(ellipse(2, -48, 22, 15, kBerry))});
}

std::vector<Json> cat(std::uint32_t color) {
    return join(
        join({polygon({{-32, -14}, {-28, -46}, {-6, -28}}, color), polygon({{32, -14}, {28, -46}, {6, -28}}, color)},
             face(color)),
        {line({{-12, 8}, {-40, 2}}, 2), line({{-12, 12}, {-40, 16}}, 2), line({{12, 8}, {40, 2}}, 2),
         line({{12, 12}, {40, 16}}, 2)});
}

std::vector<Json> dog(std::uint32_t color) {
    return join(face(color), {inked(ellipse(-46, -30, 22, 46, color)), inked(ellipse(24, -30, 22, 46, color)),
                              inked(ellipse(-5, 18, 10, 12, kBerry))});
}

std::vector<Json> lion(std::uint32_t color) {
    return join({inked(ellipse(-48, -46, 96, 92, kBerry)), inked(ellipse(-36, -38, 18, 18, color)),
                 inked(ellipse(18, -38, 18, 18, color))},
                face(color));
}

std::vector<Json> cup(std::uint32_t color) {
    return {outlineOnly(ellipse(16, -18, 28, 32, kPanel), 7), inked(ellipse(-44, 28, 88, 16, kPanel)),
            polygon({{-32, -30}, {32, -30}, {26, 34}, {-26, 34}}, color), line({{-8, -36}, {-4, -42}, {-8, -48}}, 3),
            line({{8, -36}, {12, -42}, {8, -48}}, 3)};
}

std::vector<Json> door(std::uint32_t color) {
    return {inked(roundRect(-30, -46, 60, 92, 8, color)), outlineOnly(rect(-20, -36, 40, 30, kPanel), 3),
            outlineOnly(rect(-20, 2, 40, 34, kPanel), 3), inked(ellipse(12, -6, 10, 10, kSun))};
}

std::vector<Json> drum(std::uint32_t color) {
    return {inked(rect(-38, -14, 76, 46, color)),
            line({{-38, -12}, {-25, 30}, {-12, -12}, {0, 30}, {12, -12}, {25, 30}, {38, -12}}, 3, kPanel),
            inked(ellipse(-38, -26, 76, 24, kPanel)), line({{-32, -48}, {-8, -20}}, 5), line({{32, -48}, {8, -20}}, 5)};
}

std::vector<Json> egg(std::uint32_t color) {
    return {inked(ellipse(-30, -42, 60, 84, color)), ellipse(-14, -20, 10, 8, kSky), ellipse(6, 4, 12, 9, kSky),
            ellipse(-10, 20, 8, 7, kSky)};
}

std::vector<Json> eye(std::uint32_t color) {
    return {line({{-28, -20}, {-36, -36}}, 4),       line({{0, -26}, {0, -44}}, 4),
            line({{28, -20}, {36, -36}}, 4),         inked(ellipse(-46, -26, 92, 52, kPanel)),
            inked(ellipse(-20, -20, 40, 40, color)), ellipse(-9, -9, 18, 18, kInk),
            ellipse(-3, -12, 7, 7, kPanel)};
}

std::vector<Json> envelope(std::uint32_t color) {
    return {inked(rect(-44, -30, 88, 60, color)), line({{-44, -30}, {0, 6}, {44, -30}}, 3),
            line({{-44, 30}, {-12, -4}}, 2), line({{44, 30}, {12, -4}}, 2)};
}

std::vector<Json> fish(std::uint32_t color) {
    return {polygon({{-48, -22}, {-22, 0}, {-48, 22}}, color), polygon({{-4, -22}, {8, -38}, {18, -22}}, color),
            inked(ellipse(-30, -26, 76, 52, color)), ellipse(24, -10, 9, 9, kInk),
            line({{8, -14}, {3, 0}, {8, 14}}, 3)};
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

std::vector<Json> flag(std::uint32_t color) {
    return {inked(ellipse(-48, 40, 26, 10, kInk)), inked(rect(-38, -46, 6, 92, kInk)),
            polygon({{-32, -44}, {44, -28}, {-32, -10}}, color)};
}

std::vector<Json> grapes(std::uint32_t color) {
    std::vector<Json> out{line({{0, -32}, {4, -48}}, 4), inked(ellipse(4, -52, 24, 12, kLeaf))};
    for (int row = 0; row < 4; ++row)
        for (int i = 0; i < 4 - row; ++i)
            out.push_back(inked(ellipse(-10.0 * (4 - row) + 20 * i, -36 + row * 18, 20, 20, color)));
    return out;
}

std::vector<Json> globe(std::uint32_t color) {
    return {inked(ellipse(-42, -42, 84, 84, color)),
            plainPolygon({{-30, -24}, {-10, -34}, {2, -16}, {-12, 0}, {-30, 6}, {-30, -24}}, kLeaf),
            plainPolygon({{6, 6}, {28, -6}, {36, 12}, {18, 32}, {4, 22}, {6, 6}}, kLeaf),
            outlineOnly(ellipse(-42, -42, 84, 84, kPanel), 3)};
}

std::vector<Json> hat(std::uint32_t color) {
    return {inked(ellipse(-48, 12, 96, 24, color)), inked(roundRect(-28, -36, 56, 58, 8, color)),
            inked(rect(-28, 4, 56, 10, kBerry))};
}

std::vector<Json> house(std::uint32_t color) {
    return {inked(rect(-36, -8, 72, 54, color)), polygon({{-46, -6}, {0, -46}, {46, -6}}, kBerry),
            inked(rect(-10, 16, 20, 30, kSky)), inked(rect(-30, 2, 16, 16, kSky)), inked(rect(14, 2, 16, 16, kSky))};
}

std::vector<Json> heart(std::uint32_t color) {
    Points p;
    const int steps = 40;
    for (int i = 0; i < steps; ++i) {
        const double t = 2 * std::numbers::pi * i / steps;
        const double x = 16 * std::pow(std::sin(t), 3);
        const double y = -(13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t));
        p.emplace_back(tidy(x * 2.6), tidy(y * 2.6 - 6));
    }
    return {polygon(p, color)};
}

std::vector<Json> iceCream(std::uint32_t color) {
    return {polygon({{-24, -4}, {24, -4}, {0, 48}}, kSun), line({{-14, 8}, {10, 24}}, 2), line({{14, 8}, {-10, 24}}, 2),
            inked(ellipse(-30, -44, 60, 50, color)), inked(ellipse(-6, -54, 12, 12, kBerry))};
}

std::vector<Json> igloo(std::uint32_t color) {
    Points dome;
    arc(dome, 0, 30, 44, 180, 360, 16);
    Points hole;
    arc(hole, 0, 30, 15, 180, 360, 8);
    return {polygon(dome, color),
            line({{-40, 12}, {40, 12}}, 3, kSky),
            line({{-25, -6}, {25, -6}}, 3, kSky),
            line({{-12, -6}, {-16, 12}}, 3, kSky),
            line({{14, -6}, {18, 12}}, 3, kSky),
            polygon(hole, kInk)};
}

std::vector<Json> jam(std::uint32_t color) {
    return {inked(roundRect(-32, -24, 64, 70, 12, color)), inked(roundRect(-36, -40, 72, 18, 4, kSun)),
            inked(rect(-22, 2, 44, 24, kPanel)), ellipse(-8, 8, 16, 12, kBerry)};
}

std::vector<Json> juice(std::uint32_t color) {
    return {line({{6, -10}, {22, -50}}, 5, kBerry),
            inked(plainPolygon({{-28, -36}, {28, -36}, {22, 44}, {-22, 44}, {-28, -36}}, kPanel)),
            plainPolygon({{-25, -18}, {25, -18}, {21, 40}, {-21, 40}}, color),
            outlineOnly(plainPolygon({{-28, -36}, {28, -36}, {22, 44}, {-22, 44}, {-28, -36}}, kPanel), 3)};
}

std::vector<Json> jellyfish(std::uint32_t color) {
    std::vector<Json> out;
    for (double x : {-22.0, -8.0, 8.0, 22.0})
        out.push_back(line({{x, 4}, {x - 5, 16}, {x + 5, 28}, {x - 5, 40}, {x, 48}}, 4, color));
    Points dome;
    arc(dome, 0, 8, 38, 180, 360, 16);
    out.push_back(polygon(dome, color));
    out.push_back(ellipse(-14, -14, 8, 10, kInk));
    out.push_back(ellipse(6, -14, 8, 10, kInk));
    out.push_back(line({{-6, -2}, {0, 2}, {6, -2}}, 3));
    return out;
}

std::vector<Json> kite(std::uint32_t color) {
    return {line({{0, 30}, {-10, 38}, {6, 44}, {-4, 50}}, 3), polygon({{-10, 34}, {-2, 40}, {-12, 42}}, kSun),
            polygon({{0, -48}, {30, -10}, {0, 30}, {-30, -10}}, color), line({{0, -48}, {0, 30}}, 2),
            line({{-30, -10}, {30, -10}}, 2)};
}

std::vector<Json> key(std::uint32_t color) {
    return {inked(rect(-10, -5, 56, 10, color)), inked(rect(26, 5, 8, 12, color)), inked(rect(38, 5, 8, 18, color)),
            inked(ellipse(-50, -22, 44, 44, color)), inked(ellipse(-38, -10, 20, 20, kPanel))};
}

std::vector<Json> lemon(std::uint32_t color) {
    return {inked(ellipse(-50, -6, 12, 12, color)), inked(ellipse(38, -6, 12, 12, color)),
            inked(ellipse(-44, -28, 88, 56, color)), translucent(ellipse(-26, -16, 18, 10, kPanel), 0.6),
            inked(ellipse(4, -40, 24, 12, kLeaf))};
}

std::vector<Json> leaf(std::uint32_t color) {
    // Two curves from the stem to the tip, bowed to either side.
    const std::pair<double, double> stem{-38, 34}, tip{40, -34};
    Points p;
    for (const auto& [cx, cy] : {std::pair{-34.0, -40.0}, std::pair{34.0, 40.0}}) {
        for (int i = 0; i <= 12; ++i) {
            const double t = cx < 0 ? i / 12.0 : 1 - i / 12.0;
            const double u = 1 - t;
            p.emplace_back(tidy(u * u * stem.first + 2 * t * u * cx + t * t * tip.first),
                           tidy(u * u * stem.second + 2 * t * u * cy + t * t * tip.second));
        }
    }
    return {line({{-38, 34}, {-48, 46}}, 5, kInk), polygon(p, color), line({stem, tip}, 3)};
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
