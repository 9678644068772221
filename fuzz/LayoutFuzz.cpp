// Text, shapes, paths and pictures at the edges of what the module reader accepts, laid out and
// drawn by the renderer: the input's bytes choose each placement's values within the reader's
// ranges (often their very ends), nested instances multiply their scales, and the module is
// written with the content builder's writer, read as the course reads it and drawn whole. Nothing
// may crash, overflow or trip a sanitizer. Built and run by scripts/fuzz.sh.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "backend/Renderer.h"
#include "content/ModuleWriter.h"
#include "stage/Audio.h"
#include "stage/Stage.h"
#include "stage/System.h"

namespace {

using content::Json;

// A value of [lo, hi], one of its ends or its middle as often as anything between.
double valueIn(FuzzedDataProvider& in, double lo, double hi) {
    switch (in.ConsumeIntegralInRange(0, 4)) {
    case 0:
        return lo;
    case 1:
        return hi;
    case 2:
        return (lo + hi) / 2;
    default:
        return in.ConsumeFloatingPointInRange(lo, hi);
    }
}
double coord(FuzzedDataProvider& in) { return valueIn(in, -100000, 100000); }
double extent(FuzzedDataProvider& in) { return valueIn(in, 0, 100000); }

std::string textOf(FuzzedDataProvider& in) {
    // A short piece repeated reaches the reader's longest strings with few bytes of input.
    std::string piece = in.ConsumeRandomLengthString(8);
    if (piece.empty()) piece = "W";
    const auto times = in.ConsumeIntegralInRange<std::size_t>(1, 10000 / piece.size());
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

Json primitive(FuzzedDataProvider& in) {
    Json p;
    switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0: {
        std::vector<std::pair<double, double>> points;
        const auto n = in.ConsumeIntegralInRange<std::size_t>(2, 2000);
        for (std::size_t i = 0; i < n && in.remaining_bytes() > 0; ++i) points.emplace_back(coord(in), coord(in));
        while (points.size() < 2) points.emplace_back(0, 0);
        p = content::path(points);
        break;
    }
    case 1:
        p = content::rect(coord(in), coord(in), extent(in), extent(in), 0x8ecae6);
        break;
    case 2:
        p = content::roundRect(coord(in), coord(in), extent(in), extent(in), extent(in), 0xffb703, valueIn(in, 0, 1));
        break;
    default:
        p = content::ellipse(coord(in), coord(in), extent(in), extent(in), 0x90be6d);
        break;
    }
    if (in.ConsumeBool()) p = content::stroked(std::move(p), extent(in), 0x2b2d42, valueIn(in, 0, 1));
    if (p.contains("path") && in.ConsumeBool()) p.erase("fill");
    return p;
}

void place(FuzzedDataProvider& in, content::Symbol& into) {
    Json* placed = nullptr;
    switch (in.ConsumeIntegralInRange(0, 2)) {
    case 0: {
        content::TextStyle style;
        style.size = valueIn(in, 0.01, 500);
        style.bold = in.ConsumeBool();
        style.align = in.PickValueInArray({"left", "center", "right"});
        placed = &into.text(textOf(in), coord(in), coord(in), extent(in), extent(in), style);
        (*placed)["text"]["multiline"] = in.ConsumeBool();
        (*placed)["text"]["input"] = in.ConsumeBool();
        break;
    }
    case 1: {
        std::vector<Json> primitives;
        for (int i = in.ConsumeIntegralInRange(1, 3); i > 0; --i) primitives.push_back(primitive(in));
        placed = &into.shape(std::move(primitives), coord(in), coord(in));
        break;
    }
    default:
        placed = &into.picture(textOf(in), textOf(in), coord(in), coord(in), extent(in), extent(in));
        break;
    }
    if (in.ConsumeBool()) {
        (*placed)["scaleX"] = valueIn(in, -100000, 100000);
        (*placed)["scaleY"] = valueIn(in, -100000, 100000);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path folder = std::filesystem::temp_directory_path();
    static const std::string name = "course-layout-fuzz-" + std::to_string(getpid());
    static stage::SilentAudioDevice audio;
    static stage::NullSystem system;
    static backend::Renderer renderer(1);
    static const backend::SurfacePtr target(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 320, 240));

    FuzzedDataProvider in(data, size);
    content::Symbol root("Root", "", 1), inner("Inner", "", 1);
    for (int i = in.ConsumeIntegralInRange(1, 3); i > 0; --i) place(in, inner);
    // The inner symbol placed once or twice, each time with scales of its own.
    for (int i = in.ConsumeIntegralInRange(1, 2); i > 0; --i) {
        Json& instance = root.instance("Inner", "", coord(in), coord(in));
        instance["scaleX"] = valueIn(in, -100000, 100000);
        instance["scaleY"] = valueIn(in, -100000, 100000);
    }
    const Json module{
        {"format", 1}, {"root", "Root"}, {"symbols", {{"Root", root.toJson()}, {"Inner", inner.toJson()}}}};
    std::ofstream(folder / (name + ".json"), std::ios::binary | std::ios::trunc)
        << module.dump(-1, ' ', false, Json::error_handler_t::replace);

    // Refused modules are fine: they are named and not drawn.
    const auto stage = stage::Stage::create(folder, audio, system);
    if (!stage->openMain(name)) return 0;
    renderer.render(*stage, target.get(), true);
    return 0;
}
