// A drag-and-drop page from the course's own module file, reached through its navigator, with
// helpers that drag its items as a learner does (through real hit testing) and read what the
// engine keeps with its items and targets.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "exercises/drag/DragAndDrop.h"
#include "stage/Stage.h"
#include "support/ExercisePageDriver.h"

namespace dragtest {

using stage::Clip;

class CourseDragPage {
public:
    explicit CourseDragPage(std::filesystem::path appDir = support::courseAppDir()) : d(std::move(appDir)) {}

    void open(int unit, std::string_view section, std::string_view className) { d.open(unit, section, className); }

    exercises::DragAndDrop& engine() { return d.script<exercises::DragAndDrop>(); }
    Clip& page() { return d.page(); }
    Clip& item(std::size_t n) { return d.at(exercises::dragName(n)); }
    Clip& target(std::size_t n) { return d.at(exercises::dropName(n)); }
    Clip& checkBtn() { return d.at("checkBtn"); }
    Clip& againBtn() { return d.at("againBtn"); }
    std::size_t items() { return engine().DragArr.size(); }

    void dragOnto(std::size_t n, std::size_t t) { d.h.dragOnto(item(n), target(t)); }
    void dragOnto(std::size_t n, Clip& t) { d.h.dragOnto(item(n), t); }
    // Lets the item go above the page's title, where it overlaps no target.
    void dropNowhere(std::size_t n) {
        Clip& it = item(n);
        const stage::Point from = d.h.aim(it);
        const auto box = it.bounds(d.h.stage());
        ASSERT_TRUE(box);
        const stage::Point to{from.x + 512 - (box->x + box->width / 2), from.y + 118 - (box->y + box->height / 2)};
        d.h.moveTo(from);
        d.h.pressAt(from);
        d.h.moveTo(to);
        d.h.releaseAt(to);
        for (const auto& target : engine().DropArr)
            if (target.clip) {
                EXPECT_FALSE(it.overlaps(*target.clip.get())) << "the spot above the title is on a target";
            }
    }
    void click(Clip& c) { d.h.click(c); }
    // The middle of a clip's box: where a learner points at it, whether or not it takes the mouse.
    stage::Point middle(Clip& c) {
        const auto box = c.bounds(d.h.stage());
        EXPECT_TRUE(box) << c.name();
        return box ? stage::Point{box->x + box->width / 2, box->y + box->height / 2} : stage::Point{};
    }
    // A click where the clip stands, on whatever takes it there.
    void clickAt(Clip& c) {
        const stage::Point p = middle(c);
        d.h.moveTo(p);
        d.h.pressAt(p);
        d.h.releaseAt(p);
    }
    bool handOver(Clip& c) { return d.h.stage().cursorAt(middle(c)) == stage::Cursor::Hand; }

    bool atHome(std::size_t n) {
        const exercises::DragItem& v = engine().DragArr[n];
        return item(n).x() == v.xPos && item(n).y() == v.yPos;
    }
    bool sitsOn(std::size_t n, std::size_t t) {
        return item(n).x() == target(t).x() && item(n).y() == target(t).y() &&
               engine().DragArr[n].dropObj.get() == &target(t);
    }
    bool free(std::size_t t) { return engine().DropArr[t].Balnk; }

    // A placed item lies inside the box of what it sits on, centred across it (and down it too
    // when `level`).
    void expectFitsAndCentred(Clip& placed, Clip& on, bool level) {
        const auto a = placed.bounds(d.h.stage()), b = on.bounds(d.h.stage());
        ASSERT_TRUE(a && b);
        EXPECT_TRUE(a->x >= b->x - 0.5 && a->right() <= b->right() + 0.5 && a->y >= b->y - 0.5 &&
                    a->bottom() <= b->bottom() + 0.5)
            << placed.name() << " runs out of " << on.name();
        EXPECT_NEAR(a->x + a->width / 2, b->x + b->width / 2, 0.5)
            << placed.name() << " off the middle of " << on.name();
        if (level) {
            EXPECT_NEAR(a->y + a->height / 2, b->y + b->height / 2, 0.5) << placed.name() << " off " << on.name();
        }
    }

    // Targets stand apart, and each item let go centred on its own target sits there reaching no
    // other target, so no drop runs on along the snap chain.
    void expectEachOnItsOwnTargetReachesNoOther() {
        for (std::size_t t = 0; t < items(); ++t)
            for (std::size_t u = t + 1; u < items(); ++u) {
                EXPECT_FALSE(target(t).overlaps(target(u))) << "targets " << t << " and " << u;
            }
        for (std::size_t n = 0; n < items(); ++n) {
            dragOnto(n, n);
            EXPECT_TRUE(sitsOn(n, n)) << "item " << n;
            expectFitsAndCentred(item(n), target(n), false);
            for (std::size_t t = 0; t < items(); ++t)
                if (t != n) {
                    EXPECT_FALSE(item(n).overlaps(target(t))) << "item " << n << " on its target reaches target " << t;
                }
        }
    }

    // The popups the page holds, while they show on the page.
    Clip* good() { return d.popup(support::Popup::Good); }
    Clip* wrong() { return d.popup(support::Popup::Wrong); }

    support::ExercisePageDriver d;
};

}  // namespace dragtest
