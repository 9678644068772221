#include "exercises/drag/Connector.h"

#include "stage/Color.h"
#include "stage/Stage.h"

namespace exercises {

namespace {

bool same(stage::Point a, stage::Point b) { return a.x == b.x && a.y == b.y; }

// Whether the layer shows exactly what a drawing from `home` to `at` would give, so that a
// connector redrawn unchanged on every frame marks nothing for the renderer.
bool shows(const stage::Clip& layer, stage::Point home, stage::Point at, std::uint32_t color) {
    if (layer.name() != kConnectorName) return false;
    const auto& prims = layer.graphics().primitives();
    if (same(home, at)) return prims.empty();
    if (prims.size() != 1) return false;
    const stage::Primitive& p = prims.front();
    return p.kind == stage::Primitive::Kind::Path && !p.fill && p.stroke && p.stroke->width == kConnectorWidth &&
           p.stroke->color == stage::rgb(color, kConnectorAlpha) && p.points.size() == 2 && same(p.points[0], home) &&
           same(p.points[1], at);
}

}  // namespace

stage::ClipPtr insertLineLayer(stage::Clip& page, std::size_t depth) {
    stage::ClipPtr layer = page.stage().makeClip(page.module());
    layer->setMouseEnabled(false);
    layer->setMouseChildren(false);
    page.addChildAt(layer, depth);
    return layer;
}

void drawConnector(stage::Clip& layer, stage::Point home, stage::Point at, std::uint32_t color) {
    if (shows(layer, home, at, color)) return;
    layer.setName(kConnectorName);
    stage::Graphics& g = layer.graphics();
    g.clear();
    g.lineStyle(kConnectorWidth, color, kConnectorAlpha);
    // Round caps would draw a dot for a segment of length zero.
    if (same(home, at)) return;
    g.moveTo(home.x, home.y);
    g.lineTo(at.x, at.y);
}

void clearConnector(stage::Clip& layer) {
    if (!layer.graphics().empty()) layer.graphics().clear();
}

}  // namespace exercises
