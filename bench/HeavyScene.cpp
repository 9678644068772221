/*
 * Produces one kind of crowded page in two forms: live clips put straight on a stage, and the text
 * of a module for a loader to parse. Both set panels twelve to a row, 82 apart across and 70 down,
 * with each label 16 below its panel's top. The dimmed row and the crossing strokes exist only in
 * the live form.
 */
#include "HeavyScene.h"

#include <nlohmann/json.hpp>

namespace bench {

void buildHeavyScene(stage::Stage& stage) {
    auto page = stage.makeClip();
    stage.addChild(page);
    for (int i = 0; i < 120; ++i) {
        auto panel = stage.makeClip();
        // Remainder gives the column, quotient the row: panel 25 is column 1, row 2, so it stands
        // at (102, 180).
        panel->setPosition(20 + (i % 12) * 82, 40 + (i / 12) * 70);
        auto& g = panel->graphics();
        g.lineStyle(3, 0x2b2d42);
        g.beginFill(i % 2 ? 0xffb703 : 0x8ecae6);
        g.drawRoundRect(0, 0, 76, 60, 12);
        g.endFill();
        auto label = stage.makeClip();
        auto& t = label->makeText();
        t.setText("word " + std::to_string(i));
        t.setSize(76, 30);
        stage::TextFormat f;
        f.size = 18;
        f.align = stage::TextAlign::Center;
        t.setFormat(f);
        label->setPosition(0, 16);
        panel->addChild(label);
        page->addChild(panel);
        if (i >= 108) panel->setBrightness(-0.3);  // the dimmed row
    }
    for (int i = 0; i < 10; ++i) {
        auto line = stage.makeClip();
        auto& g = line->graphics();
        g.lineStyle(12, 0xe76f51, 0.9);
        g.moveTo(40 + i * 90, 60);
        // Starts move right as ends move left, so the strokes cross: the first runs from x 40 to
        // 980, the last from 850 to 350.
        g.lineTo(980 - i * 70, 720);
        page->addChild(line);
    }
}

std::string heavyModuleJson(int panels) {
    using nlohmann::json;
    json children = json::array();
    for (int i = 0; i < panels; ++i) {
        children.push_back(
            {{"symbol", "Panel"}, {"name", "ch" + std::to_string(i)}, {"x", (i % 12) * 82}, {"y", (i / 12) * 70}});
        // Labels here are siblings of the panels, not children, so each repeats its panel's
        // position plus 16: label 13 is at (82, 86). The root thus gets two children per panel.
        children.push_back(
            {{"text", {{"text", "word " + std::to_string(i)}, {"size", 18}, {"width", 76}, {"height", 30}}},
             {"x", (i % 12) * 82},
             {"y", (i / 12) * 70 + 16}});
    }
    // The brace depth matters: nlohmann::json reads a list of string-keyed pairs as an object, and
    // the extra level around it keeps "children" and "shape" arrays of one element.
    json panel = {{"frames", 2},
                  {"children",
                   {{{"shape",
                      {{{"roundRect", {0, 0, 76, 60}},
                        {"radius", 12},
                        {"fill", "#ffb703"},
                        {"stroke", {{"width", 3}, {"color", "#2b2d42"}}}}}}}}}};
    json doc = {{"format", 1},
                {"root", "Root"},
                {"symbols", {{"Root", {{"frames", 1}, {"children", children}}}, {"Panel", panel}}}};
    return doc.dump();
}

}  // namespace bench
