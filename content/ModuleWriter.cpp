/*
 * Builds module files as JSON in memory and writes them, along with the list of recordings. The
 * shape functions return loose primitives; a Symbol collects these, texts, pictures and instances
 * of other symbols as children in the order of the calls; a ModuleFile keeps the symbols by name
 * and joins them in bytes. Recordings gathers phrases by sound path. Nothing reaches the disk
 * before a write call, and both write methods go through writeIfChanged.
 */
#include "ModuleWriter.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace content {

std::string hex(std::uint32_t color) {
    char buf[8];
    // The mask keeps the number to six digits, so "#", the digits and the closing zero fill the 8
    // bytes exactly: 0x00ff80 gives "#00ff80".
    std::snprintf(buf, sizeof buf, "#%06x", color & 0xffffff);
    return buf;
}

namespace {
Json box(const char* kind, double x, double y, double w, double h) { return Json{{kind, {x, y, w, h}}}; }
}  // namespace

Json rect(double x, double y, double w, double h, std::uint32_t fill, double fillAlpha) {
    Json j = box("rect", x, y, w, h);
    j["fill"] = hex(fill);
    // The key is left out at full opacity.
    if (fillAlpha != 1) j["fillAlpha"] = fillAlpha;
    return j;
}

Json roundRect(double x, double y, double w, double h, double radius, std::uint32_t fill, double fillAlpha) {
    Json j = box("roundRect", x, y, w, h);
    j["radius"] = radius;
    j["fill"] = hex(fill);
    if (fillAlpha != 1) j["fillAlpha"] = fillAlpha;
    return j;
}

Json ellipse(double x, double y, double w, double h, std::uint32_t fill) {
    Json j = box("ellipse", x, y, w, h);
    j["fill"] = hex(fill);
    return j;
}

Json path(const std::vector<std::pair<double, double>>& points) {
    Json pts = Json::array();
    for (auto [x, y] : points) pts.push_back({x, y});
    return Json{{"path", pts}};
}

// Takes the primitive by value and returns it with the stroke added, so a call can wrap a shape
// function directly. A second call replaces the first stroke.
Json stroked(Json primitive, double width, std::uint32_t color, double alpha) {
    primitive["stroke"] = {{"width", width}, {"color", hex(color)}, {"alpha", alpha}};
    return primitive;
}

Symbol::Symbol(std::string name, std::string className, int frames)
    : name_(std::move(name)), className_(std::move(className)), frames_(frames) {}

// Returns the stored child itself, so a caller can still set keys the builders do not take, as
// writeExercisePage does with "frames".
Json& Symbol::add(Json placement) {
    children_.push_back(std::move(placement));
    return children_.back();
}

Json& Symbol::shape(std::vector<Json> primitives, double x, double y, std::string name) {
    Json p{{"shape", primitives}, {"x", x}, {"y", y}};
    if (!name.empty()) p["name"] = name;
    return add(std::move(p));
}

namespace {
Json textJson(const std::string& text, double w, double h, const TextStyle& s) {
    return Json{{"text", text},   {"font", s.font},   {"size", s.size}, {"color", hex(s.color)},
                {"bold", s.bold}, {"align", s.align}, {"width", w},     {"height", h}};
}
}  // namespace

Json& Symbol::text(const std::string& text, double x, double y, double w, double h, const TextStyle& style,
                   std::string name) {
    Json p{{"text", textJson(text, w, h, style)}, {"x", x}, {"y", y}};
    if (!name.empty()) p["name"] = name;
    return add(std::move(p));
}

Json& Symbol::input(double x, double y, double w, double h, int maxChars, const TextStyle& style, std::string name) {
    // Starts as an empty text with the usual style keys. The name is written even when empty,
    // unlike in text and instance.
    Json t = textJson("", w, h, style);
    t["input"] = true;
    t["maxChars"] = maxChars;
    t["selectable"] = true;
    return add(Json{{"text", t}, {"x", x}, {"y", y}, {"name", std::move(name)}});
}

Json& Symbol::instance(const std::string& symbol, std::string name, double x, double y) {
    // The symbol is named, not looked up, so an instance may be placed before its symbol is
    // defined; writeExercisePage does this with the page's symbol.
    Json p{{"symbol", symbol}, {"x", x}, {"y", y}};
    if (!name.empty()) p["name"] = name;
    return add(std::move(p));
}

Json& Symbol::picture(const std::string& emoji, const std::string& word, double x, double y, double w, double h) {
    return add(Json{{"picture", {{"emoji", emoji}, {"word", word}, {"width", w}, {"height", h}}}, {"x", x}, {"y", y}});
}

Json& Symbol::image(const std::string& path, double x, double y, double w, double h) {
    return add(Json{{"image", {{"path", path}, {"width", w}, {"height", h}}}, {"x", x}, {"y", y}});
}

Json Symbol::toJson() const {
    Json j{{"frames", frames_}, {"children", children_}};
    if (!className_.empty()) j["class"] = className_;
    return j;
}

Symbol& ModuleFile::symbol(const std::string& name, const std::string& className, int frames) {
    // try_emplace leaves an existing symbol alone and clears `fresh`, so a second definition
    // throws instead of replacing the first. Callers hold the returned reference while defining
    // further symbols, so symbols_ must be a container that does not move its elements.
    auto [it, fresh] = symbols_.try_emplace(name, name, className, frames);
    if (!fresh) throw std::logic_error("symbol " + name + " defined twice in " + path_);
    // The first symbol defined becomes the root, so the order of the calls matters here.
    if (root_.empty()) root_ = name;
    return it->second;
}

std::string ModuleFile::folder() const {
    const auto slash = path_.rfind('/');
    // A path "a/b/c" gives "a/b"; one without a slash gives an empty string, which Recordings::add
    // takes as no prefix.
    return slash == std::string::npos ? std::string() : path_.substr(0, slash);
}

std::string ModuleFile::bytes() const {
    Json symbols = Json::object();
    for (const auto& [name, s] : symbols_) symbols[name] = s.toJson();
    const Json doc{{"format", 1}, {"root", root_}, {"symbols", symbols}};
    return doc.dump(1);
}

void ModuleFile::write(const std::filesystem::path& appDir) const {
    writeIfChanged(appDir / (path_ + ".json"), bytes());
}

void Recordings::add(const ModuleFile& module, const std::string& soundPath, const std::string& phrase) {
    const std::string folder = module.folder();
    // Sound paths are relative to the module's folder: "a/b" and "sounds/word1.mp3" make
    // "a/b/sounds/word1.mp3". Adding the same path again replaces its phrase.
    entries_[folder.empty() ? soundPath : folder + "/" + soundPath] = phrase;
}

void Recordings::write(const std::filesystem::path& appDir) const {
    std::string out;
    for (const auto& [file, phrase] : entries_) out += file + "\t" + phrase + "\n";
    writeIfChanged(appDir / "recordings.txt", out);
}

std::string spokenSentences(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (const std::string_view part : parts) {
        // Skipping empty parts avoids a doubled space, and back() below is undefined on an empty
        // view.
        if (part.empty()) continue;
        if (!out.empty()) out += ' ';
        out += part;
        // Closes a part that has no end mark of its own: "Listen" and "Pick a word!" give "Listen.
        // Pick a word!".
        if (const char last = part.back(); last != '.' && last != '!' && last != '?') out += '.';
    }
    return out;
}

void writeIfChanged(const std::filesystem::path& file, const std::string& bytes) {
    {
        std::ifstream in(file, std::ios::binary);
        // An equal file is left untouched, so its modification time stays. A file that cannot be
        // opened, such as one not there yet, counts as different. The block closes the reader
        // before the rename, which can fail on Windows while the target is open.
        if (in && std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()) == bytes) return;
    }
    std::filesystem::create_directories(file.parent_path());
    // The bytes go to a neighbouring file first, and the rename then replaces the target within
    // the same folder. If the stream reports an error, the throw comes before the rename and the
    // old file stays.
    const auto temp = file.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary);
        out << bytes;
        if (!out) throw std::runtime_error("cannot write " + temp);
    }
    std::filesystem::rename(temp, file);
}

}  // namespace content
