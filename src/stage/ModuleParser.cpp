#include "stage/ModuleParser.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace stage {

namespace {

using nlohmann::json;

constexpr std::size_t kMaxFileBytes = kMaxModuleBytes;
constexpr int kMaxDepth = 32;
constexpr double kMaxCoord = 100000;
constexpr long long kMaxFrames = 10000;
constexpr std::size_t kMaxSymbols = 20000;
constexpr std::size_t kMaxChildren = 20000;
constexpr std::size_t kMaxStringBytes = 10000;
constexpr double kMaxFontSize = 500;
constexpr std::uint64_t kMaxClips = 200000;

// Reads the document and fails when a key repeats within one object: JSON readers silently keep
// one of the two values, which would hide a mistake in the file. A parse callback could see the
// keys too, but the library's callback parser slows down badly on long arrays, so a lean SAX
// pass checks the keys first.
class DuplicateKeyCheck : public nlohmann::json_sax<json> {
public:
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override {
        keys_.emplace_back();
        return true;
    }
    bool key(string_t& k) override { return !keys_.empty() && keys_.back().insert(k).second; }
    bool end_object() override {
        keys_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const json::exception&) override { return false; }

private:
    std::vector<std::set<std::string>> keys_;  // the keys seen in each open object
};

std::optional<json> parseJson(std::string_view bytes) {
    try {
        DuplicateKeyCheck check;
        if (!json::sax_parse(bytes.begin(), bytes.end(), &check)) return std::nullopt;
        json doc = json::parse(bytes.begin(), bytes.end(), nullptr, /*allow_exceptions=*/false);
        if (doc.is_discarded()) return std::nullopt;
        return doc;
    } catch (const json::exception&) {  // not expected with errors reported by value; kept as a guard
        return std::nullopt;
    }
}

// Every key of the object is one of `allowed`.
bool onlyKeys(const json& obj, std::initializer_list<std::string_view> allowed) {
    for (const auto& item : obj.items())
        if (std::find(allowed.begin(), allowed.end(), item.key()) == allowed.end()) return false;
    return true;
}

const json* member(const json& obj, std::string_view key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

std::optional<double> number(const json& v, double lo, double hi) {
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    if (!std::isfinite(d) || d < lo || d > hi) return std::nullopt;
    return d;
}

// Whole numbers only: 2.0 is not a frame count.
std::optional<long long> integer(const json& v, long long lo, long long hi) {
    if (!v.is_number_integer()) return std::nullopt;
    if (v.is_number_unsigned()) {
        const std::uint64_t u = v.get<std::uint64_t>();
        if (hi < 0 || u > static_cast<std::uint64_t>(hi) || static_cast<long long>(u) < lo) return std::nullopt;
        return static_cast<long long>(u);
    }
    const std::int64_t i = v.get<std::int64_t>();
    if (i < lo || i > hi) return std::nullopt;
    return i;
}

// Strings arrive as valid UTF-8: the JSON lexer rejects ill-formed bytes and lone surrogates.
std::optional<std::string> text(const json& v) {
    if (!v.is_string()) return std::nullopt;
    const auto& s = v.get_ref<const std::string&>();
    if (s.size() > kMaxStringBytes) return std::nullopt;
    return s;
}

std::optional<bool> flag(const json& v) {
    if (!v.is_boolean()) return std::nullopt;
    return v.get<bool>();
}

// "#rrggbb", either case.
std::optional<std::uint32_t> color(const json& v) {
    if (!v.is_string()) return std::nullopt;
    const auto& s = v.get_ref<const std::string&>();
    if (s.size() != 7 || s[0] != '#') return std::nullopt;
    std::uint32_t value = 0;
    for (std::size_t i = 1; i < 7; ++i) {
        const char c = s[i];
        std::uint32_t digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<std::uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<std::uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<std::uint32_t>(c - 'A' + 10);
        else
            return std::nullopt;
        value = value << 4 | digit;
    }
    return value;
}

std::optional<double> coord(const json& v) { return number(v, -kMaxCoord, kMaxCoord); }
std::optional<double> extent(const json& v) { return number(v, 0, kMaxCoord); }
std::optional<double> unit(const json& v) { return number(v, 0, 1); }

// Reads an optional member into `out` through `convert`; a present member that does not convert
// fails, an absent one leaves the default.
template <typename T, typename Convert>
bool optionalMember(const json& obj, std::string_view key, T& out, Convert convert) {
    const json* v = member(obj, key);
    if (!v) return true;
    auto value = convert(*v);
    if (!value) return false;
    out = *value;
    return true;
}

// [x, y, w, h] with a non-negative size.
std::optional<Rect> box(const json& v) {
    if (!v.is_array() || v.size() != 4) return std::nullopt;
    const auto x = coord(v[0]), y = coord(v[1]), w = extent(v[2]), h = extent(v[3]);
    if (!x || !y || !w || !h) return std::nullopt;
    return Rect{*x, *y, *w, *h};
}

std::optional<Point> point(const json& v) {
    if (!v.is_array() || v.size() != 2) return std::nullopt;
    const auto x = coord(v[0]), y = coord(v[1]);
    if (!x || !y) return std::nullopt;
    return Point{*x, *y};
}

std::optional<LineStyle> stroke(const json& v) {
    if (!v.is_object() || !onlyKeys(v, {"width", "color", "alpha"})) return std::nullopt;
    const json* c = member(v, "color");
    if (!c) return std::nullopt;
    const auto hex = color(*c);
    if (!hex) return std::nullopt;
    double width = 1, alpha = 1;
    if (!optionalMember(v, "width", width, extent) || !optionalMember(v, "alpha", alpha, unit)) return std::nullopt;
    return LineStyle{width, rgb(*hex, alpha)};
}

std::optional<Primitive> primitive(const json& v) {
    if (!v.is_object() ||
        !onlyKeys(v, {"rect", "roundRect", "radius", "ellipse", "path", "fill", "fillAlpha", "stroke"}))
        return std::nullopt;
    Primitive p;
    int kinds = 0;
    for (auto [key, kind] :
         {std::pair{"rect", Primitive::Kind::Rect}, std::pair{"roundRect", Primitive::Kind::RoundRect},
          std::pair{"ellipse", Primitive::Kind::Ellipse}, std::pair{"path", Primitive::Kind::Path}}) {
        if (!member(v, key)) continue;
        ++kinds;
        p.kind = kind;
    }
    if (kinds != 1) return std::nullopt;

    // A radius belongs to a round rectangle and nothing else.
    const json* radius = member(v, "radius");
    if ((p.kind == Primitive::Kind::RoundRect) != (radius != nullptr)) return std::nullopt;

    if (p.kind == Primitive::Kind::Path) {
        const json& pts = *member(v, "path");
        if (!pts.is_array() || pts.size() < 2) return std::nullopt;
        p.points.reserve(pts.size());
        for (const json& pt : pts) {
            const auto q = point(pt);
            if (!q) return std::nullopt;
            p.points.push_back(*q);
        }
    } else {
        const char* key = p.kind == Primitive::Kind::Rect        ? "rect"
                          : p.kind == Primitive::Kind::RoundRect ? "roundRect"
                                                                 : "ellipse";
        const auto b = box(*member(v, key));
        if (!b) return std::nullopt;
        p.box = *b;
        if (radius) {
            const auto r = extent(*radius);
            if (!r) return std::nullopt;
            // The same clamp as Graphics::drawRoundRect, so a file draws what code would draw.
            p.radius = std::max(0.0, std::min({*r, b->width / 2, b->height / 2}));
        }
    }

    const json* fill = member(v, "fill");
    const json* fillAlpha = member(v, "fillAlpha");
    if (fillAlpha && !fill) return std::nullopt;  // an alpha with no fill would be dropped unseen
    if (fill) {
        const auto hex = color(*fill);
        double alpha = 1;
        if (!hex || !optionalMember(v, "fillAlpha", alpha, unit)) return std::nullopt;
        p.fill = Fill{rgb(*hex, alpha)};
    }
    if (const json* s = member(v, "stroke")) {
        p.stroke = stroke(*s);
        if (!p.stroke) return std::nullopt;
    }
    return p;
}

std::optional<std::vector<Primitive>> shape(const json& v) {
    if (!v.is_array()) return std::nullopt;
    std::vector<Primitive> prims;
    prims.reserve(v.size());
    for (const json& item : v) {
        auto p = primitive(item);
        if (!p) return std::nullopt;
        prims.push_back(std::move(*p));
    }
    return prims;
}

std::optional<TextAlign> align(const json& v) {
    if (!v.is_string()) return std::nullopt;
    const auto& s = v.get_ref<const std::string&>();
    if (s == "left") return TextAlign::Left;
    if (s == "center") return TextAlign::Center;
    if (s == "right") return TextAlign::Right;
    return std::nullopt;
}

std::optional<TextSpec> textField(const json& v) {
    if (!v.is_object() || !onlyKeys(v, {"text", "font", "size", "color", "bold", "align", "width", "height", "input",
                                        "maxChars", "selectable", "multiline"}))
        return std::nullopt;
    TextSpec t;
    auto fontSize = [](const json& s) -> std::optional<double> {
        auto d = number(s, 0, kMaxFontSize);
        return d && *d > 0 ? d : std::nullopt;
    };
    auto fontName = [](const json& s) -> std::optional<std::string> {
        auto n = text(s);
        return n && !n->empty() ? n : std::nullopt;
    };
    auto charLimit = [](const json& s) { return integer(s, 0, static_cast<long long>(kMaxStringBytes)); };
    long long maxChars = 0;
    const bool ok =
        optionalMember(v, "text", t.text, text) && optionalMember(v, "font", t.format.font, fontName) &&
        optionalMember(v, "size", t.format.size, fontSize) && optionalMember(v, "color", t.format.color, color) &&
        optionalMember(v, "bold", t.format.bold, flag) && optionalMember(v, "align", t.format.align, align) &&
        optionalMember(v, "width", t.width, extent) && optionalMember(v, "height", t.height, extent) &&
        optionalMember(v, "input", t.input, flag) && optionalMember(v, "maxChars", maxChars, charLimit) &&
        optionalMember(v, "selectable", t.selectable, flag) && optionalMember(v, "multiline", t.multiline, flag);
    if (!ok) return std::nullopt;
    // An input field takes the learner's clicks unless the file says otherwise.
    if (!v.contains("selectable")) t.selectable = t.input;
    t.maxChars = static_cast<int>(maxChars);
    return t;
}

// Path and size are all required: an image with no size would stand on the stage unseen.
std::optional<ImageSpec> image(const json& v) {
    if (!v.is_object() || !onlyKeys(v, {"path", "width", "height"})) return std::nullopt;
    const json *p = member(v, "path"), *w = member(v, "width"), *h = member(v, "height");
    if (!p || !w || !h) return std::nullopt;
    auto path = text(*p);
    const auto width = extent(*w), height = extent(*h);
    if (!path || !isSafeRelativePath(*path) || !width || !height) return std::nullopt;
    return ImageSpec{std::move(*path), *width, *height};
}

// Everything required: a picture with no word would leave nothing to show without its font.
std::optional<PictureSpec> picture(const json& v) {
    if (!v.is_object() || !onlyKeys(v, {"emoji", "word", "width", "height"})) return std::nullopt;
    const json *e = member(v, "emoji"), *t = member(v, "word"), *w = member(v, "width"), *h = member(v, "height");
    if (!e || !t || !w || !h) return std::nullopt;
    auto emoji = text(*e), word = text(*t);
    const auto width = extent(*w), height = extent(*h);
    if (!emoji || emoji->empty() || !word || word->empty() || !width || !height) return std::nullopt;
    return PictureSpec{std::move(*emoji), std::move(*word), *width, *height};
}

std::optional<PlacedContent> content(const json& v) {
    const json *sym = member(v, "symbol"), *shp = member(v, "shape"), *txt = member(v, "text"),
               *img = member(v, "image"), *pic = member(v, "picture");
    if ((sym != nullptr) + (shp != nullptr) + (txt != nullptr) + (img != nullptr) + (pic != nullptr) != 1)
        return std::nullopt;
    if (sym) {
        auto name = text(*sym);  // whether it names a symbol is checked once the library is read
        if (!name) return std::nullopt;
        return PlacedContent{std::move(*name)};
    }
    if (shp) {
        auto prims = shape(*shp);
        if (!prims) return std::nullopt;
        return PlacedContent{std::move(*prims)};
    }
    if (txt) {
        auto t = textField(*txt);
        if (!t) return std::nullopt;
        return PlacedContent{std::move(*t)};
    }
    if (pic) {
        auto p = picture(*pic);
        if (!p) return std::nullopt;
        return PlacedContent{std::move(*p)};
    }
    auto i = image(*img);
    if (!i) return std::nullopt;
    return PlacedContent{std::move(*i)};
}

std::optional<Placement> placement(const json& v, int ownerFrames) {
    if (!v.is_object() || !onlyKeys(v, {"name", "x", "y", "scaleX", "scaleY", "alpha", "visible", "frames", "symbol",
                                        "shape", "text", "image", "picture"}))
        return std::nullopt;
    auto c = content(v);
    if (!c) return std::nullopt;
    Placement p;
    p.content = std::move(*c);
    const bool ok = optionalMember(v, "name", p.name, text) && optionalMember(v, "x", p.x, coord) &&
                    optionalMember(v, "y", p.y, coord) && optionalMember(v, "scaleX", p.scaleX, coord) &&
                    optionalMember(v, "scaleY", p.scaleY, coord) && optionalMember(v, "alpha", p.alpha, unit) &&
                    optionalMember(v, "visible", p.visible, flag);
    if (!ok) return std::nullopt;
    p.firstFrame = 1;
    p.lastFrame = ownerFrames;
    if (const json* f = member(v, "frames")) {
        if (!f->is_array() || f->size() != 2) return std::nullopt;
        const auto first = integer((*f)[0], 1, ownerFrames), last = integer((*f)[1], 1, ownerFrames);
        if (!first || !last || *first > *last) return std::nullopt;
        p.firstFrame = static_cast<int>(*first);
        p.lastFrame = static_cast<int>(*last);
    }
    return p;
}

std::optional<SymbolDef> symbol(const std::string& name, const json& v) {
    if (name.empty() || name.size() > kMaxStringBytes) return std::nullopt;
    if (!v.is_object() || !onlyKeys(v, {"class", "frames", "children"})) return std::nullopt;
    SymbolDef s;
    s.name = name;
    auto className = [](const json& c) -> std::optional<std::string> {
        auto n = text(c);
        return n && !n->empty() ? n : std::nullopt;
    };
    long long frames = 1;
    if (!optionalMember(v, "class", s.className, className) ||
        !optionalMember(v, "frames", frames, [](const json& f) { return integer(f, 1, kMaxFrames); }))
        return std::nullopt;
    s.frames = static_cast<int>(frames);
    if (const json* children = member(v, "children")) {
        if (!children->is_array() || children->size() > kMaxChildren) return std::nullopt;
        s.children.reserve(children->size());
        for (const json& child : *children) {
            auto p = placement(child, s.frames);
            if (!p) return std::nullopt;
            s.children.push_back(std::move(*p));
        }
    }
    return s;
}

// Every symbol a placement names exists, no symbol contains itself at any depth, and no symbol
// (the root included: code may create any library symbol by name) builds into more than
// kMaxClips clips. Iterative, because a chain of symbols may be as long as the library.
bool symbolGraphSound(const ModuleData& module) {
    struct Node {
        const SymbolDef* def;
        std::size_t next = 0;     // index of the next child to visit
        std::uint64_t clips = 1;  // this clip plus those of the children visited so far
    };
    enum class State { Unseen, Open, Done };
    std::map<const SymbolDef*, State> state;
    std::map<const SymbolDef*, std::uint64_t> clips;  // finished symbols, saturated at kMaxClips + 1
    auto add = [](std::uint64_t a, std::uint64_t b) { return std::min(a + b, kMaxClips + 1); };

    for (const auto& entry : module.symbols) {
        if (state[&entry.second] == State::Done) continue;
        std::vector<Node> stack{Node{&entry.second}};
        state[&entry.second] = State::Open;
        while (!stack.empty()) {
            Node& top = stack.back();
            if (top.next == top.def->children.size()) {
                if (top.clips > kMaxClips) return false;
                const std::uint64_t total = top.clips;
                state[top.def] = State::Done;
                clips[top.def] = total;
                stack.pop_back();
                if (!stack.empty()) stack.back().clips = add(stack.back().clips, total);
                continue;
            }
            const Placement& child = top.def->children[top.next++];
            const auto* ref = std::get_if<std::string>(&child.content);
            if (!ref) {
                top.clips = add(top.clips, 1);
                continue;
            }
            const SymbolDef* target = module.symbol(*ref);
            if (!target) return false;
            switch (state[target]) {
            case State::Open:
                return false;  // a cycle
            case State::Done:
                top.clips = add(top.clips, clips[target]);
                break;
            case State::Unseen:
                state[target] = State::Open;
                stack.push_back(Node{target});  // `top` is not used past this point
                break;
            }
        }
    }
    return true;
}

}  // namespace

// Whether arrays and objects nest at most 32 deep, counted on the raw bytes so that no parser
// ever descends into a hostile file. Brackets inside strings do not count. Not in the header
// yet; the tests declare it to check the limit itself, which no well-formed module comes near.
bool jsonNestingWithinLimit(std::string_view bytes) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (inString) {
            if (c == '\\')
                ++i;  // the escaped character cannot end the string
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxDepth) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

bool isSafeRelativePath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) return false;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = path.find('/', start);
        const std::string_view segment =
            path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

std::optional<ModuleData> parseModule(std::string_view bytes) {
    if (bytes.size() > kMaxFileBytes || !jsonNestingWithinLimit(bytes)) return std::nullopt;
    const auto doc = parseJson(bytes);
    if (!doc || !doc->is_object() || !onlyKeys(*doc, {"format", "root", "symbols"})) return std::nullopt;

    const json *format = member(*doc, "format"), *root = member(*doc, "root"), *symbols = member(*doc, "symbols");
    if (!format || !root || !symbols) return std::nullopt;
    if (integer(*format, 1, 1) != 1) return std::nullopt;
    if (!symbols->is_object() || symbols->size() > kMaxSymbols) return std::nullopt;

    ModuleData module;
    auto rootName = text(*root);
    if (!rootName) return std::nullopt;
    module.root = std::move(*rootName);
    for (const auto& item : symbols->items()) {
        auto s = symbol(item.key(), item.value());
        if (!s) return std::nullopt;
        module.symbols.emplace(item.key(), std::move(*s));
    }
    if (!module.symbol(module.root) || !symbolGraphSound(module)) return std::nullopt;
    return module;
}

}  // namespace stage
