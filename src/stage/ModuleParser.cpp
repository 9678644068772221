/*
 * Turns the bytes of a module file into ModuleData, or into one ModuleError that says where the
 * first fault lies and what it is. The stages run in a fixed order: size, emptiness, nesting
 * depth, JSON syntax with repeated keys, the tree of symbols and placements, and last the links
 * between symbols; a later stage relies on the earlier ones having passed. One Reader goes along
 * through the tree, holding the path to the current value, the first fault and the running count
 * of path points. The small readers take a JSON value and return an optional or a bool, and an
 * empty or false result travels straight up to parseModule(), which hands out the recorded fault.
 */
#include "stage/ModuleParser.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "stage/AppFile.h"
#include "stage/JsonFields.h"
#include "stage/Report.h"

namespace stage {

namespace {

using nlohmann::json;

constexpr std::size_t kMaxFileBytes = kMaxModuleBytes;
// Brackets open at once: the 32nd is accepted, the 33rd is refused.
constexpr int kMaxDepth = 32;
// Bounds positions, sizes, stroke widths and scale factors alike; coord() allows the negative
// side, extent() starts at 0.
constexpr double kMaxCoord = 100000;
// Must stay within int: symbol() and placement() read frame numbers as long long and narrow them
// without a further check.
constexpr long long kMaxFrames = 10000;
constexpr std::size_t kMaxSymbols = 20000;
// Counted for one symbol; what its children build into in turn is limited by kMaxClips.
constexpr std::size_t kMaxChildren = 20000;
// Also the highest maxChars a text field may ask for, which textField() narrows to int.
constexpr std::size_t kMaxStringBytes = 10000;
constexpr double kMaxFontSize = 500;
// Counted for one symbol with everything it places, at every depth and on all its frames together,
// whether or not two children ever stand on the same frame.
constexpr std::uint64_t kMaxClips = 200000;

// Where the reader is in the document, and the first fault it found there.
class Reader {
public:
    // The reader stands in a member or an element for as long as the scope lives.
    class [[nodiscard]] Scope {
    public:
        // Scopes must end in the reverse order of their making, since the destructor drops
        // whatever piece is last. Local variables do so by themselves; a scope not kept in a
        // variable would end at once, hence nodiscard.
        Scope(Reader& r, std::string piece) : r_(r) { r_.path_.push_back(std::move(piece)); }
        ~Scope() { r_.path_.pop_back(); }
        // A copy would pop the path a second time. at() can still return a Scope by value, because
        // a returned temporary is built directly in the caller's variable.
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Reader& r_;
    };
    // The leading dot marks a member, so a key that itself reads "[0]" is not taken for an index
    // when the place is written out.
    Scope at(std::string_view key) { return Scope(*this, "." + std::string(key)); }
    Scope at(std::size_t index) { return Scope(*this, "[" + std::to_string(index) + "]"); }

    // Records the fault at the current place, unless one was found before; for `return r.fail(…)`.
    std::nullopt_t fail(std::string what) {
        // The first fault wins: a caller that fails again on the way up cannot replace the more
        // exact one below it. The pieces ".symbols", ".door", ".children", "[2]" become
        // "symbols.door.children[2]"; outside any scope the place is empty.
        if (!error) {
            std::string where;
            // Keys come from the file: they are shown escaped and shortened.
            for (const auto& piece : path_) where += piece.starts_with('.') ? "." + shownName(piece.substr(1)) : piece;
            if (where.starts_with('.')) where.erase(0, 1);
            error = ModuleError{std::move(where), std::move(what)};
        }
        // An empty optional of whatever type the caller returns can be made from this, so one
        // fail() serves all the readers.
        return std::nullopt;
    }
    // The same as fail(), for functions that answer with a bool.
    bool refuse(std::string what) {
        fail(std::move(what));
        return false;
    }

    // parse() and parseJson() also set this directly when the place is a line and column, or a
    // path kept by SyntaxCheck, and not the reader's own path.
    std::optional<ModuleError> error;
    // Points of the paths read so far, for the module's budget.
    std::size_t pathPoints = 0;

private:
    std::vector<std::string> path_;
};

// "line 3, column 14" of the byte at `offset`.
std::string lineAndColumn(std::string_view bytes, std::size_t offset) {
    offset = std::min(offset, bytes.size());
    const std::string_view before = bytes.substr(0, offset);
    const auto line = std::count(before.begin(), before.end(), '\n') + 1;
    const auto lastBreak = before.rfind('\n');
    const std::size_t column = lastBreak == std::string_view::npos ? offset + 1 : offset - lastBreak;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Checks that the text is JSON and that no key repeats within one object: JSON readers silently
// keep one of the two values, which would hide a mistake in the file. A parse callback could see
// the keys too, but the library's callback parser slows down badly on long arrays, so a lean SAX
// pass checks first. It keeps the path to where it is, to say where a key repeats.
class SyntaxCheck : public nlohmann::json_sax<json> {
public:
    // Keeps only a view, so the bytes must outlive the check; they serve to work out a line and
    // column when the library's message holds none.
    explicit SyntaxCheck(std::string_view bytes) : bytes_(bytes) {}

    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    bool number_integer(number_integer_t) override { return value(); }
    bool number_unsigned(number_unsigned_t) override { return value(); }
    bool number_float(number_float_t, const string_t&) override { return value(); }
    bool string(string_t&) override { return value(); }
    bool binary(binary_t&) override { return value(); }
    bool start_object(std::size_t) override {
        // The object counts as an element of the array around it, so this has to come before its
        // own level is pushed; afterwards the count would go to the wrong level.
        value();
        levels_.emplace_back().array = false;
        return true;
    }
    bool key(string_t& k) override {
        if (levels_.empty()) return false;
        Level& level = levels_.back();
        // Set before the test for a repeat, so that path() ends in the repeated key. In
        // {"symbols":{"a":{"children":[{},{"x":1,"x":2}]}}} the second x gives
        // "symbols.a.children[1].x".
        level.key = k;
        if (level.keys.insert(k).second) return true;
        error = ModuleError{path(), "appears twice in one object"};
        return false;
    }
    bool end_object() override {
        levels_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override {
        // As with an object, the parent's count goes up before the new level is pushed.
        value();
        levels_.emplace_back().array = true;
        return true;
    }
    bool end_array() override {
        levels_.pop_back();
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const json::exception& e) override {
        // The library's message reads "parse error at line 1, column 41: syntax error while …".
        const std::string message = jsonErrorText(e);
        const auto at = message.find(" at line ");
        const auto colon = at == std::string::npos ? std::string::npos : message.find(": ", at);
        if (colon != std::string::npos)
            error = ModuleError{message.substr(at + 4, colon - at - 4), "not JSON: " + message.substr(colon + 2)};
        else
            error = ModuleError{lineAndColumn(bytes_, position > 0 ? position - 1 : 0), "not JSON"};
        return false;
    }

    std::optional<ModuleError> error;
    // Points of the paths read so far, for the module's budget.
    std::size_t pathPoints = 0;

private:
    // One object or array that is still open. The levels from outermost to innermost spell the
    // path; the key set goes away when its object closes.
    struct Level {
        bool array = false;
        std::size_t count = 0;       // elements begun, in an array
        std::string key;             // the member being read, in an object
        std::set<std::string> keys;  // the keys seen, in an object
    };
    // Runs once at the start of a value, whether scalar or container. Only arrays count, since in
    // an object key() already tells which member is being read.
    bool value() {
        if (!levels_.empty() && levels_.back().array) ++levels_.back().count;
        return true;
    }
    // The count includes the element under way, so the index shown is one less: during the second
    // element count is 2 and the path says [1].
    std::string path() const {
        std::string out;
        for (const Level& l : levels_)
            out += l.array ? "[" + std::to_string(l.count > 0 ? l.count - 1 : 0) + "]" : "." + shownName(l.key);
        if (out.starts_with('.')) out.erase(0, 1);
        return out;
    }

    std::string_view bytes_;
    std::vector<Level> levels_;
};

// Reads the text twice: first SyntaxCheck, which builds nothing but finds repeated keys and the
// place of an error, then the parse that builds the tree. The order matters, because in the
// finished tree a repeated key can no longer be seen.
std::optional<json> parseJson(Reader& r, std::string_view bytes) {
    try {
        SyntaxCheck check(bytes);
        // SyntaxCheck works out its own places, so its error is taken over whole and does not go
        // through fail(), which would put the reader's path in front.
        if (!json::sax_parse(bytes.begin(), bytes.end(), &check)) {
            r.error = check.error.value_or(ModuleError{"", "not JSON"});
            return std::nullopt;
        }
        json doc = json::parse(bytes.begin(), bytes.end(), nullptr, /*allow_exceptions=*/false);
        if (doc.is_discarded()) return r.fail("not JSON");
        return doc;
    } catch (const json::exception&) {  // not expected with errors reported by value; kept as a guard
        return r.fail("not JSON");
    }
}

// Every key of the object is one of `allowed`.
bool onlyKeys(Reader& r, const json& obj, std::initializer_list<std::string_view> allowed) {
    if (const auto key = unknownKey(obj, allowed)) {
        auto at = r.at(*key);
        return r.refuse("is not a key this object may hold");
    }
    return true;
}

// Used for limits in messages: a stream writes 100000 where std::to_string would write
// 100000.000000.
std::string numberText(double d) {
    std::ostringstream out;
    out << d;
    return out.str();
}

// Both ends are allowed. The finite test is needed beside the range test, because a NaN compares
// false with lo and hi and would pass both.
std::optional<double> number(Reader& r, const json& v, double lo, double hi) {
    const double d = v.is_number() ? v.get<double>() : 0;
    if (!v.is_number() || !std::isfinite(d) || d < lo || d > hi)
        return r.fail("must be a number from " + numberText(lo) + " to " + numberText(hi));
    return d;
}

// Whole numbers only: 2.0 is not a frame count.
std::optional<long long> integer(Reader& r, const json& v, long long lo, long long hi) {
    const std::string rule = "must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
    // The library keeps a number written with a fraction or an exponent as floating point, and
    // likewise a whole number too large for 64 bits, so those end here.
    if (!v.is_number_integer()) return r.fail(rule);
    if (v.is_number_unsigned()) {
        const std::uint64_t u = v.get<std::uint64_t>();
        // Compared with hi while still unsigned: 18446744073709551615 cast first would become -1
        // and could pass a range that includes -1. A negative hi is ruled out beforehand, since
        // casting it to unsigned would make it huge.
        if (hi < 0 || u > static_cast<std::uint64_t>(hi) || static_cast<long long>(u) < lo) return r.fail(rule);
        return static_cast<long long>(u);
    }
    // Values from the parser that reach this point are negative, as it stores the others as
    // unsigned.
    const std::int64_t i = v.get<std::int64_t>();
    if (i < lo || i > hi) return r.fail(rule);
    return i;
}

// Strings arrive as valid UTF-8: the JSON lexer rejects ill-formed bytes and lone surrogates.
std::optional<std::string> text(Reader& r, const json& v) {
    if (!v.is_string()) return r.fail("must be a string");
    const auto& s = v.get_ref<const std::string&>();
    // The limit is in bytes, so text outside ASCII reaches it with fewer characters.
    if (s.size() > kMaxStringBytes) return r.fail("is longer than " + std::to_string(kMaxStringBytes) + " bytes");
    return s;
}

// For class and font names, where an empty string is refused; an instance name goes through text()
// instead, since it may be empty.
std::optional<std::string> name(Reader& r, const json& v) {
    auto n = text(r, v);
    if (n && n->empty()) return r.fail("must not be empty");
    return n;
}

std::optional<bool> flag(Reader& r, const json& v) {
    if (!v.is_boolean()) return r.fail("must be true or false");
    return v.get<bool>();
}

// "#rrggbb", either case.
std::optional<std::uint32_t> color(Reader& r, const json& v) {
    const std::string rule = "must be a colour written #rrggbb";
    if (!v.is_string()) return r.fail(rule);
    const auto& s = v.get_ref<const std::string&>();
    // Seven bytes exactly, so the short form "#fff" and a form with alpha digits are refused;
    // alpha has members of its own.
    if (s.size() != 7 || s[0] != '#') return r.fail(rule);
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
            return r.fail(rule);
        // Each digit moves the earlier ones up by four bits: "#ff8000" goes 0xf, 0xff, 0xff8 and
        // on to 0xff8000.
        value = value << 4 | digit;
    }
    return value;
}

std::optional<double> coord(Reader& r, const json& v) { return number(r, v, -kMaxCoord, kMaxCoord); }
std::optional<double> extent(Reader& r, const json& v) { return number(r, v, 0, kMaxCoord); }
std::optional<double> unit(Reader& r, const json& v) { return number(r, v, 0, 1); }

// Reads an optional member into `out` through `convert`; a present member that does not convert
// fails, an absent one leaves the default.
template <typename T, typename Convert>
bool optionalMember(Reader& r, const json& obj, std::string_view key, T& out, Convert convert) {
    const json* v = findMember(obj, key);
    if (!v) return true;
    auto at = r.at(key);
    auto value = convert(r, *v);
    if (!value) return false;
    out = *value;
    return true;
}

// [x, y, w, h] with a non-negative size.
std::optional<Rect> box(Reader& r, const json& v) {
    if (!v.is_array() || v.size() != 4) return r.fail("must be [x, y, width, height]");
    std::optional<double> values[4];
    for (std::size_t i = 0; i < 4; ++i) {
        auto at = r.at(i);
        // The first two values are a position and may be negative; the last two are a size and may
        // be 0 but not less.
        values[i] = i < 2 ? coord(r, v[i]) : extent(r, v[i]);
        if (!values[i]) return std::nullopt;
    }
    return Rect{*values[0], *values[1], *values[2], *values[3]};
}

std::optional<Point> point(Reader& r, const json& v) {
    if (!v.is_array() || v.size() != 2) return r.fail("must be [x, y]");
    std::optional<double> values[2];
    for (std::size_t i = 0; i < 2; ++i) {
        auto at = r.at(i);
        values[i] = coord(r, v[i]);
        if (!values[i]) return std::nullopt;
    }
    return Point{*values[0], *values[1]};
}

std::optional<LineStyle> stroke(Reader& r, const json& v) {
    if (!v.is_object()) return r.fail("must be an object");
    if (!onlyKeys(r, v, {"width", "color", "alpha"})) return std::nullopt;
    // Color is the one required member; a stroke without a width is 1 wide, and without an alpha
    // it is opaque.
    const json* c = findMember(v, "color");
    if (!c) return r.fail("needs a color");
    std::uint32_t hex = 0;
    double width = 1, alpha = 1;
    if (!optionalMember(r, v, "color", hex, color) || !optionalMember(r, v, "width", width, extent) ||
        !optionalMember(r, v, "alpha", alpha, unit))
        return std::nullopt;
    return LineStyle{width, rgb(hex, alpha)};
}

std::optional<Primitive> primitive(Reader& r, const json& v) {
    if (!v.is_object()) return r.fail("must be an object");
    if (!onlyKeys(r, v, {"rect", "roundRect", "radius", "ellipse", "path", "fill", "fillAlpha", "stroke"}))
        return std::nullopt;
    Primitive p;
    // Counts the kinds present. The loop leaves the last one found in p.kind, which means
    // something only once the count is known to be 1.
    int kinds = 0;
    for (auto [key, kind] :
         {std::pair{"rect", Primitive::Kind::Rect}, std::pair{"roundRect", Primitive::Kind::RoundRect},
          std::pair{"ellipse", Primitive::Kind::Ellipse}, std::pair{"path", Primitive::Kind::Path}}) {
        if (!findMember(v, key)) continue;
        ++kinds;
        p.kind = kind;
    }
    if (kinds != 1) return r.fail("needs exactly one of rect, roundRect, ellipse and path");

    // A radius belongs to a round rectangle and nothing else.
    const json* radius = findMember(v, "radius");
    if (p.kind == Primitive::Kind::RoundRect && !radius) return r.fail("a roundRect needs a radius");
    if (p.kind != Primitive::Kind::RoundRect && radius) return r.fail("only a roundRect takes a radius");

    // A path is a list of points and fills p.points; the other three kinds are a box and fill
    // p.box.
    if (p.kind == Primitive::Kind::Path) {
        auto at = r.at("path");
        const json& pts = *findMember(v, "path");
        if (!pts.is_array() || pts.size() < 2) return r.fail("must be a list of at least 2 points");
        if (pts.size() > kMaxPathPoints)
            return r.fail("holds more than the " + std::to_string(kMaxPathPoints) + " points a path may have");
        // The total is never reset during a parse, so it runs over the paths of all symbols.
        // Adding before the test cannot overflow, as one path has already been held to
        // kMaxPathPoints.
        r.pathPoints += pts.size();
        if (r.pathPoints > kMaxModulePathPoints)
            return r.fail("brings the points of this file's paths beyond the " + std::to_string(kMaxModulePathPoints) +
                          " they may have together");
        p.points.reserve(pts.size());
        for (std::size_t i = 0; i < pts.size(); ++i) {
            auto atPoint = r.at(i);
            const auto q = point(r, pts[i]);
            if (!q) return std::nullopt;
            p.points.push_back(*q);
        }
    } else {
        const char* key = p.kind == Primitive::Kind::Rect        ? "rect"
                          : p.kind == Primitive::Kind::RoundRect ? "roundRect"
                                                                 : "ellipse";
        std::optional<Rect> b;
        {
            // The scope ends with this block, so a fault in the radius below is placed at "radius"
            // beside the key and not inside it.
            auto at = r.at(key);
            b = box(r, *findMember(v, key));
        }
        if (!b) return std::nullopt;
        p.box = *b;
        // Needs the box read first, because half its sides cap the radius: a box of 100 by 40 with
        // radius 30 gets min(30, 50, 20) = 20.
        if (radius) {
            double rad = 0;
            if (!optionalMember(r, v, "radius", rad, extent)) return std::nullopt;
            // The same clamp as Graphics::drawRoundRect, so a file draws what code would draw.
            p.radius = std::max(0.0, std::min({rad, b->width / 2, b->height / 2}));
        }
    }

    const json* fill = findMember(v, "fill");
    if (findMember(v, "fillAlpha") && !fill) {
        // An alpha with no fill would be dropped unseen.
        auto at = r.at("fillAlpha");
        return r.fail("needs a fill");
    }
    if (fill) {
        std::uint32_t hex = 0;
        double alpha = 1;
        if (!optionalMember(r, v, "fill", hex, color) || !optionalMember(r, v, "fillAlpha", alpha, unit))
            return std::nullopt;
        p.fill = Fill{rgb(hex, alpha)};
    }
    // With no stroke member, p.stroke keeps what a new Primitive has.
    if (!optionalMember(r, v, "stroke", p.stroke, stroke)) return std::nullopt;
    return p;
}

std::optional<std::vector<Primitive>> shape(Reader& r, const json& v) {
    if (!v.is_array()) return r.fail("must be a list of primitives");
    std::vector<Primitive> prims;
    prims.reserve(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        auto at = r.at(i);
        auto p = primitive(r, v[i]);
        if (!p) return std::nullopt;
        prims.push_back(std::move(*p));
    }
    return prims;
}

std::optional<TextAlign> align(Reader& r, const json& v) {
    // A value that is not a string becomes an empty one, which matches none of the three words and
    // gets the same message.
    const auto& s = v.is_string() ? v.get_ref<const std::string&>() : std::string();
    if (s == "left") return TextAlign::Left;
    if (s == "center") return TextAlign::Center;
    if (s == "right") return TextAlign::Right;
    return r.fail("must be \"left\", \"center\" or \"right\"");
}

std::optional<TextSpec> textField(Reader& r, const json& v) {
    if (!v.is_object()) return r.fail("must be an object");
    if (!onlyKeys(r, v,
                  {"text", "font", "size", "color", "bold", "align", "width", "height", "input", "maxChars",
                   "selectable", "multiline"}))
        return std::nullopt;
    TextSpec t;
    // number() includes its lower end, so 0 needs a refusal of its own.
    auto fontSize = [](Reader& rr, const json& s) -> std::optional<double> {
        auto d = number(rr, s, 0, kMaxFontSize);
        if (d && *d <= 0) return rr.fail("must be more than 0");
        return d;
    };
    auto charLimit = [](Reader& rr, const json& s) {
        return integer(rr, s, 0, static_cast<long long>(kMaxStringBytes));
    };
    // Read as long long because integer() returns that; the limit in charLimit makes the later
    // narrowing to int exact.
    long long maxChars = 0;
    const bool ok =
        optionalMember(r, v, "text", t.text, text) && optionalMember(r, v, "font", t.format.font, name) &&
        optionalMember(r, v, "size", t.format.size, fontSize) && optionalMember(r, v, "color", t.format.color, color) &&
        optionalMember(r, v, "bold", t.format.bold, flag) && optionalMember(r, v, "align", t.format.align, align) &&
        optionalMember(r, v, "width", t.width, extent) && optionalMember(r, v, "height", t.height, extent) &&
        optionalMember(r, v, "input", t.input, flag) && optionalMember(r, v, "maxChars", maxChars, charLimit) &&
        optionalMember(r, v, "selectable", t.selectable, flag) && optionalMember(r, v, "multiline", t.multiline, flag);
    if (!ok) return std::nullopt;
    // Comes after the members are read, so it uses the size from the file or else the default. A
    // text of 200 characters at size 20 has a reach of 4000. Only the text in the file is measured
    // here, not what is put into the field later.
    if (const std::size_t chars = countCharacters(t.text); static_cast<double>(chars) * t.format.size > kMaxTextReach)
        return r.fail(std::to_string(chars) + " characters at size " + numberText(t.format.size) +
                      " reach further than a text may: characters times size at most " + numberText(kMaxTextReach));
    // An input field takes the learner's clicks unless the file says otherwise.
    if (!v.contains("selectable")) t.selectable = t.input;
    t.maxChars = static_cast<int>(maxChars);
    return t;
}

std::optional<std::string> imagePath(Reader& r, const json& v) {
    // On a string that is too long, text() has already recorded the fault and the path is empty,
    // so the second test is skipped and the result passed on.
    auto path = text(r, v);
    if (path && !isSafeRelativePath(*path))
        return r.fail("must be a plain relative path inside the application folder");
    return path;
}

// Path and size are all required: an image with no size would stand on the stage unseen.
std::optional<ImageSpec> image(Reader& r, const json& v) {
    if (!v.is_object()) return r.fail("must be an object");
    if (!onlyKeys(r, v, {"path", "width", "height"})) return std::nullopt;
    if (!findMember(v, "path") || !findMember(v, "width") || !findMember(v, "height"))
        return r.fail("needs a path, a width and a height");
    ImageSpec i;
    if (!optionalMember(r, v, "path", i.path, imagePath) || !optionalMember(r, v, "width", i.width, extent) ||
        !optionalMember(r, v, "height", i.height, extent))
        return std::nullopt;
    return i;
}

std::optional<std::string> nonEmptyText(Reader& r, const json& v) {
    auto t = text(r, v);
    if (t && t->empty()) return r.fail("must not be empty");
    return t;
}

// Everything required: a picture with no word would leave nothing to show without its font.
std::optional<PictureSpec> picture(Reader& r, const json& v) {
    if (!v.is_object()) return r.fail("must be an object");
    if (!onlyKeys(r, v, {"emoji", "word", "width", "height"})) return std::nullopt;
    if (!findMember(v, "emoji") || !findMember(v, "word") || !findMember(v, "width") || !findMember(v, "height"))
        return r.fail("needs an emoji, a word, a width and a height");
    PictureSpec p;
    if (!optionalMember(r, v, "emoji", p.emoji, nonEmptyText) || !optionalMember(r, v, "word", p.word, nonEmptyText) ||
        !optionalMember(r, v, "width", p.width, extent) || !optionalMember(r, v, "height", p.height, extent))
        return std::nullopt;
    return p;
}

std::optional<PlacedContent> content(Reader& r, const json& v) {
    const json *sym = findMember(v, "symbol"), *shp = findMember(v, "shape"), *txt = findMember(v, "text"),
               *img = findMember(v, "image"), *pic = findMember(v, "picture");
    // Each comparison counts as 0 or 1: a placement with both symbol and shape gives 2, one with
    // none gives 0, and both are refused.
    if ((sym != nullptr) + (shp != nullptr) + (txt != nullptr) + (img != nullptr) + (pic != nullptr) != 1)
        return r.fail("needs exactly one of symbol, shape, text, image and picture");
    auto read = [&](std::string_view key, auto convert) -> std::optional<PlacedContent> {
        auto at = r.at(key);
        auto value = convert(r, *findMember(v, key));
        if (!value) return std::nullopt;
        // The type of the value selects the alternative of the variant: a plain string can only be
        // a symbol name, as text artwork arrives as a TextSpec.
        return PlacedContent{std::move(*value)};
    };
    // Whether a symbol's name names a symbol is checked once the library is read.
    if (sym) return read("symbol", text);
    if (shp) return read("shape", shape);
    if (txt) return read("text", textField);
    if (pic) return read("picture", picture);
    return read("image", image);
}

// ownerFrames is the frame count of the symbol that holds the placement; it is the default last
// frame and the limit for "frames".
std::optional<Placement> placement(Reader& r, const json& v, int ownerFrames) {
    if (!v.is_object()) return r.fail("must be an object");
    if (!onlyKeys(r, v,
                  {"name", "x", "y", "scaleX", "scaleY", "alpha", "visible", "frames", "symbol", "shape", "text",
                   "image", "picture"}))
        return std::nullopt;
    auto c = content(r, v);
    if (!c) return std::nullopt;
    Placement p;
    p.content = std::move(*c);
    // Scales use the range of coordinates, so 0 and negative factors are accepted.
    const bool ok = optionalMember(r, v, "name", p.name, text) && optionalMember(r, v, "x", p.x, coord) &&
                    optionalMember(r, v, "y", p.y, coord) && optionalMember(r, v, "scaleX", p.scaleX, coord) &&
                    optionalMember(r, v, "scaleY", p.scaleY, coord) && optionalMember(r, v, "alpha", p.alpha, unit) &&
                    optionalMember(r, v, "visible", p.visible, flag);
    if (!ok) return std::nullopt;
    // Without "frames" the child stands on all of its owner's frames. In an owner of 10 frames,
    // [3, 5] keeps it on 3, 4 and 5, while [0, 5], [5, 3] and [3, 11] are refused.
    p.firstFrame = 1;
    p.lastFrame = ownerFrames;
    if (const json* f = findMember(v, "frames")) {
        auto at = r.at("frames");
        const std::string rule = "must be [first, last] with 1 <= first <= last <= " + std::to_string(ownerFrames);
        if (!f->is_array() || f->size() != 2) return r.fail(rule);
        // integer() reports into this throwaway reader, so that its message about one number does
        // not become the first fault and hide the rule for the pair.
        Reader quiet;  // the rule says it all
        const auto first = integer(quiet, (*f)[0], 1, ownerFrames), last = integer(quiet, (*f)[1], 1, ownerFrames);
        if (!first || !last || *first > *last) return r.fail(rule);
        p.firstFrame = static_cast<int>(*first);
        p.lastFrame = static_cast<int>(*last);
    }
    return p;
}

std::optional<SymbolDef> symbol(Reader& r, const std::string& symbolName, const json& v) {
    // The name is an object key and never passes through text(), so its length is checked here.
    // Both tests run before the scope is entered, so the place of such a fault is the symbol list.
    if (symbolName.empty()) return r.fail("a symbol's name must not be empty");
    if (symbolName.size() > kMaxStringBytes)
        return r.fail("a symbol's name is longer than " + std::to_string(kMaxStringBytes) + " bytes");
    auto at = r.at(symbolName);
    if (!v.is_object()) return r.fail("must be an object");
    if (!onlyKeys(r, v, {"class", "frames", "children"})) return std::nullopt;
    SymbolDef s;
    s.name = symbolName;
    long long frames = 1;
    if (!optionalMember(r, v, "class", s.className, name) ||
        !optionalMember(r, v, "frames", frames,
                        [](Reader& rr, const json& f) { return integer(rr, f, 1, kMaxFrames); }))
        return std::nullopt;
    // Must be settled before the children are read, because their frame ranges are checked against
    // it. The members are looked up by key, so their order in the file does not matter.
    s.frames = static_cast<int>(frames);
    if (const json* children = findMember(v, "children")) {
        auto atChildren = r.at("children");
        if (!children->is_array()) return r.fail("must be a list of placements");
        if (children->size() > kMaxChildren)
            return r.fail("holds more than " + std::to_string(kMaxChildren) + " placements");
        s.children.reserve(children->size());
        for (std::size_t i = 0; i < children->size(); ++i) {
            auto atChild = r.at(i);
            auto p = placement(r, (*children)[i], s.frames);
            if (!p) return std::nullopt;
            s.children.push_back(std::move(*p));
        }
    }
    return s;
}

// Every symbol a placement names exists, no symbol contains itself at any depth, and no symbol
// (the root included: code may create any library symbol by name) builds into more than
// kMaxClips clips. Iterative, because a chain of symbols may be as long as the library.
bool symbolGraphSound(Reader& r, const ModuleData& module) {
    struct Node {
        const SymbolDef* def;
        std::size_t next = 0;     // index of the next child to visit
        std::uint64_t clips = 1;  // this clip plus those of the children visited so far
    };
    enum class State { Unseen, Open, Done };
    // Keyed by address, which holds because the symbol map is not changed during the walk. A
    // symbol not yet entered reads as Unseen, the first enumerator and so the value a new map
    // entry gets.
    std::map<const SymbolDef*, State> state;
    std::map<const SymbolDef*, std::uint64_t> clips;  // finished symbols, saturated at kMaxClips + 1
    // Stops at one past the limit, so repeated doubling through a chain of symbols cannot overflow
    // and still shows as too many.
    auto add = [](std::uint64_t a, std::uint64_t b) { return std::min(a + b, kMaxClips + 1); };
    auto at = r.at("symbols");

    for (const auto& entry : module.symbols) {
        if (state[&entry.second] == State::Done) continue;
        std::vector<Node> stack{Node{&entry.second}};
        state[&entry.second] = State::Open;
        while (!stack.empty()) {
            Node& top = stack.back();
            // No children left: the count is complete, so it is tested, stored and added to the
            // symbol below on the stack, which is the one that led here.
            if (top.next == top.def->children.size()) {
                if (top.clips > kMaxClips) {
                    auto atSymbol = r.at(top.def->name);
                    return r.refuse("builds into more than " + std::to_string(kMaxClips) + " clips");
                }
                // Copied out because pop_back() destroys the node that `top` refers to.
                const std::uint64_t total = top.clips;
                state[top.def] = State::Done;
                clips[top.def] = total;
                stack.pop_back();
                if (!stack.empty()) stack.back().clips = add(stack.back().clips, total);
                continue;
            }
            // Moves on before the child is handled, so that when a symbol pushed below finishes,
            // this node goes on with the next child.
            const std::size_t index = top.next++;
            const Placement& child = top.def->children[index];
            const auto* ref = std::get_if<std::string>(&child.content);
            // A leaf of artwork counts as one clip, however many primitives or characters it has.
            if (!ref) {
                top.clips = add(top.clips, 1);
                continue;
            }
            const SymbolDef* target = module.symbol(*ref);
            // Open means the target is on the stack, so it already holds this symbol directly or
            // through others: when A places B and B places A, the fault is reported at B's
            // placement. A symbol placing itself is caught the same way, being Open while its
            // children are read.
            if (!target || state[target] == State::Open) {
                auto atSymbol = r.at(top.def->name);
                auto atChildren = r.at("children");
                auto atChild = r.at(index);
                auto atRef = r.at("symbol");
                return r.refuse(target ? "places \"" + shownName(*ref) +
                                             "\", which contains this symbol: a symbol cannot hold itself"
                                       : "names no symbol of this file: \"" + shownName(*ref) + "\"");
            }
            if (state[target] == State::Done) {
                top.clips = add(top.clips, clips[target]);
            } else {
                // Nothing is added to the parent yet; that happens when the target finishes.
                state[target] = State::Open;
                stack.push_back(Node{target});  // `top` is not used past this point
            }
        }
    }
    return true;
}

// Where arrays and objects first nest deeper than kMaxDepth, counted on the raw bytes so that no
// parser ever descends into a hostile file; none when they never do. Brackets inside strings do
// not count.
std::optional<std::size_t> tooDeepAt(std::string_view bytes) {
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
            // The count goes up before the comparison, so depth 32 passes and the bracket that
            // makes it 33 is the one reported.
            if (++depth > kMaxDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::nullopt;
}

// The cheap tests on the raw bytes come first, so that the JSON library sees only text of limited
// size and depth.
std::optional<ModuleData> parse(Reader& r, std::string_view bytes) {
    if (bytes.size() > kMaxFileBytes) return r.fail("the file is larger than 64 MiB");
    // Only the four blanks of JSON count here, so a file of spaces and line breaks is called empty
    // and does not get a syntax message.
    if (bytes.find_first_not_of(" \t\r\n") == std::string_view::npos) return r.fail("the file is empty");
    if (const auto deep = tooDeepAt(bytes)) {
        r.error =
            ModuleError{lineAndColumn(bytes, *deep), "nests deeper than " + std::to_string(kMaxDepth) + " levels"};
        return std::nullopt;
    }
    const auto doc = parseJson(r, bytes);
    if (!doc) return std::nullopt;
    if (!doc->is_object()) return r.fail("the file must hold one JSON object");
    if (!onlyKeys(r, *doc, {"format", "root", "symbols"})) return std::nullopt;
    // The three required keys are checked together here, because optionalMember() would let a
    // missing one pass.
    for (const char* key : {"format", "root", "symbols"})
        if (!findMember(*doc, key)) {
            auto at = r.at(key);
            return r.fail("is missing");
        }

    long long format = 0;
    // The range from 1 to 1 accepts format 1 alone.
    if (!optionalMember(r, *doc, "format", format, [](Reader& rr, const json& f) { return integer(rr, f, 1, 1); }))
        return std::nullopt;
    ModuleData module;
    // An empty root needs no test of its own: symbol names cannot be empty, so the lookup after
    // the library is read refuses it.
    if (!optionalMember(r, *doc, "root", module.root, text)) return std::nullopt;
    const json& symbols = *findMember(*doc, "symbols");
    {
        auto at = r.at("symbols");
        if (!symbols.is_object()) return r.fail("must be an object");
        if (symbols.size() > kMaxSymbols) return r.fail("holds more than " + std::to_string(kMaxSymbols) + " symbols");
        // The library's objects are sorted by key, so symbols are read in the order of their
        // names; of several faults, the one reported need not be the first in the file.
        for (const auto& item : symbols.items()) {
            auto s = symbol(r, item.key(), item.value());
            if (!s) return std::nullopt;
            module.symbols.emplace(item.key(), std::move(*s));
        }
    }
    // Can only be asked once all symbols are in the map, and outside the scope of "symbols", so
    // that the place reads "root".
    if (!module.symbol(module.root)) {
        auto at = r.at("root");
        return r.fail("names no symbol of this file: \"" + shownName(module.root) + "\"");
    }
    // Comes last because a placement may name a symbol that is read after it.
    if (!symbolGraphSound(r, module)) return std::nullopt;
    return module;
}

}  // namespace

// Applies the same limit as parseModule() to other JSON text. It looks at nesting only, so true
// does not mean that the text is well formed.
bool jsonNestingWithinLimit(std::string_view bytes) { return !tooDeepAt(bytes); }

std::optional<ModuleData> parseModule(std::string_view bytes, ModuleError* error) {
    // A new reader for each call, so the fault and the budget of path points start afresh.
    Reader r;
    auto module = parse(r, bytes);
    // `error` may be null when the caller does not want the reason, and it is left untouched when
    // the parse succeeds.
    if (!module && error) *error = r.error.value_or(ModuleError{"", "not a module"});
    return module;
}

}  // namespace stage
