// A line-matching page from the course's own module file, reached through its navigator: the
// drag page's helpers, and what each item's connector layer shows.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <ostream>
#include <string_view>

#include "CourseDragPage.h"
#include "exercises/drag/Connector.h"
#include "exercises/drag/LineMatching.h"

namespace linetest {

using stage::Clip;
using stage::Point;

struct Segment {
    Point from, to;
    bool operator==(const Segment& o) const {
        return from.x == o.from.x && from.y == o.from.y && to.x == o.to.x && to.y == o.to.y;
    }
};

inline std::ostream& operator<<(std::ostream& os, const Segment& s) {
    return os << "(" << s.from.x << ", " << s.from.y << ") to (" << s.to.x << ", " << s.to.y << ")";
}

class LinePage : public dragtest::CourseDragPage {
public:
    exercises::LineMatching& lines() { return d.script<exercises::LineMatching>(); }
    const exercises::LinePage& row() { return lines().lineRow(); }

    Clip& layer(std::size_t n) {
        Clip* c = lines().line.at(n).get();
        if (!c) throw std::runtime_error("item " + std::to_string(n) + " has no line layer");
        return *c;
    }
    // The segment item n's layer shows, or none; a layer showing anything but one connector of
    // the page's colour, width 3 and opacity 1 fails the test.
    std::optional<Segment> connector(std::size_t n) {
        const Clip& l = layer(n);
        const auto& prims = l.graphics().primitives();
        if (prims.empty()) return std::nullopt;
        EXPECT_EQ(l.name(), exercises::kConnectorName);
        EXPECT_EQ(prims.size(), 1U) << "item " << n << "'s layer shows more than one segment";
        const stage::Primitive& p = prims.front();
        EXPECT_EQ(p.kind, stage::Primitive::Kind::Path);
        EXPECT_FALSE(p.fill);
        EXPECT_TRUE(p.stroke && p.stroke->width == 3 && p.stroke->color == stage::rgb(row().lineColor, 1))
            << "item " << n << "'s connector is not of width 3 in the page's colour";
        if (p.points.size() != 2) {
            ADD_FAILURE() << "item " << n << "'s connector is not one straight segment";
            return std::nullopt;
        }
        return Segment{p.points[0], p.points[1]};
    }
    Point home(std::size_t n) { return {engine().DragArr[n].xPos, engine().DragArr[n].yPos}; }
    Point at(Clip& c) { return {c.x(), c.y()}; }
    // The connector item n shows standing from its home to target t.
    Segment toTarget(std::size_t n, std::size_t t) { return {home(n), at(target(t))}; }

    void check() { d.h.click(checkBtn()); }
    void tick(int n = 1) { d.h.tick(n); }
};

}  // namespace linetest
