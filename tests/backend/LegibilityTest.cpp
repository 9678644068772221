// Text on the course's pages stays legible at 1024 × 768: every single-line text of the section,
// story and dictionary modules fits its box as pango lays it out in the course's font, and no
// choice or word-button label is smaller than the menu's unit titles. On the exercise pages no
// picture is too small to make out, the cards of one page (word cards, chips, a poster's word
// buttons) share one text size, and a chosen chip's tick badge covers none of its label.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "backend/Cairo.h"
#include "course/ModuleTree.h"
#include "stage/Geometry.h"
#include "support/Harness.h"

namespace {

using Json = nlohmann::json;

// The size of the menu's unit titles (its `unitTxt` fields).
constexpr double kUnitTitleSize = 26;
// The smallest picture a child makes out on the 1024 × 768 stage.
constexpr double kSmallestPicture = 44;

// The exercise page a symbol belongs to: its page ("Page_exe_a_10") or one of its parts
// ("exe_a_10_drag3"), else empty.
std::string exercisePageOf(const std::string& symbol) {
    const std::string page = symbol.rfind("Page_", 0) == 0 ? symbol.substr(5) : symbol;
    if (page.rfind("exe_", 0) != 0) return {};
    const std::size_t part = page.find_last_of('_');
    return page == symbol && part != std::string::npos ? page.substr(0, part) : page;
}
// The kind of card a symbol of an exercise page is ("drag", "chip"), empty for other symbols.
std::string cardKind(const std::string& symbol) {
    for (const char* kind : {"_drag", "_chip"})
        if (symbol.find(kind) != std::string::npos) return kind + 1;
    return {};
}

std::vector<std::string> modulePaths() {
    std::vector<std::string> out;
    for (int unit = 1; unit <= course::kUnits; ++unit)
        for (std::string_view section : course::kSections) out.push_back(course::unitSectionPath(unit, section));
    for (int story = 1; story <= course::kStories; ++story) out.push_back(course::storyPath(story));
    out.emplace_back(course::kDictionaryBook);
    return out;
}

class Legibility : public testing::TestWithParam<std::string> {
protected:
    // The width pango gives the text in the field's font, as the renderer asks for it.
    double widthOf(const Json& text) {
        backend::LayoutPtr layout(pango_layout_new(context_.get()));
        backend::FontDescriptionPtr font(pango_font_description_new());
        const std::string family = text.value("font", std::string("Comic Neue")) + ",DejaVu Sans";
        pango_font_description_set_family(font.get(), family.c_str());
        pango_font_description_set_absolute_size(font.get(), text.value("size", 20.0) * PANGO_SCALE);
        pango_font_description_set_weight(font.get(),
                                          text.value("bold", false) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        pango_layout_set_font_description(layout.get(), font.get());
        const std::string s = text.value("text", std::string());
        pango_layout_set_text(layout.get(), s.c_str(), static_cast<int>(s.size()));
        PangoRectangle ink, logical;
        pango_layout_get_pixel_extents(layout.get(), &ink, &logical);
        return logical.width;
    }
    // Where a one-line text's letters stand: its laid-out width placed in its box as aligned.
    stage::Rect lettersOf(const Json& child) {
        const Json& text = child["text"];
        const double w = widthOf(text), box = text.value("width", 100.0);
        const std::string align = text.value("align", std::string("left"));
        const double x = child.value("x", 0.0) + (align == "center" ? (box - w) / 2 : align == "right" ? box - w : 0);
        return {x, child.value("y", 0.0), w, text.value("height", 20.0)};
    }

private:
    backend::FontMapPtr fonts_{pango_cairo_font_map_new()};
    backend::PangoContextPtr context_{pango_font_map_create_context(fonts_.get())};
};

TEST_P(Legibility, TextsFitTheirBoxesAndLabelsAreLargeEnough) {
    std::ifstream in(support::courseAppDir() / (GetParam() + ".json"));
    ASSERT_TRUE(in) << GetParam() << " was not written";
    const Json module = Json::parse(in);
    for (const auto& [name, symbol] : module["symbols"].items()) {
        // Choices ("…_ch11") and word-sound buttons ("…_word0") of the exercise pages.
        const bool label = name.find("_ch") != std::string::npos || name.find("_word") != std::string::npos;
        for (const Json& child : symbol.value("children", Json::array())) {
            if (!child.contains("text")) continue;
            const Json& text = child["text"];
            const std::string s = text.value("text", std::string());
            if (s.empty() || text.value("multiline", false) || text.value("input", false)) continue;
            EXPECT_LE(widthOf(text), text.value("width", 100.0) + 1)
                << GetParam() << ", " << name << ": \"" << s << "\" runs out of its box";
            if (label) {
                EXPECT_GE(text.value("size", 20.0), kUnitTitleSize)
                    << GetParam() << ", " << name << ": \"" << s << "\" is smaller than the unit titles";
            }
        }
    }
}

TEST_P(Legibility, ExercisePagesShowLargePicturesAndOneCardTextSize) {
    std::ifstream in(support::courseAppDir() / (GetParam() + ".json"));
    ASSERT_TRUE(in) << GetParam() << " was not written";
    const Json module = Json::parse(in);
    std::map<std::pair<std::string, std::string>, std::set<double>> cardSizes;
    const bool poster = GetParam().ends_with("/poster");
    for (const auto& [name, symbol] : module["symbols"].items()) {
        // A poster's word buttons ("Word3") are the cards of its one page.
        if (poster && name.starts_with("Word")) {
            for (const Json& child : symbol.value("children", Json::array()))
                if (child.contains("text")) cardSizes[{"poster", "word"}].insert(child["text"].value("size", 20.0));
            continue;
        }
        const std::string page = exercisePageOf(name);
        if (page.empty()) continue;
        const Json children = symbol.value("children", Json::array());
        for (const Json& child : children)
            for (const char* kind : {"picture", "image"})
                if (child.contains(kind)) {
                    EXPECT_GE(child[kind].value("height", 0.0), kSmallestPicture)
                        << GetParam() << ", " << name << ": a picture too small to make out";
                }
        const std::string kind = cardKind(name);
        if (kind.empty()) continue;
        std::vector<stage::Rect> badges;
        for (const Json& child : children)
            if (child.contains("shape") && child.contains("frames") && kind == "chip")
                for (const Json& shape : child["shape"])
                    if (shape.contains("ellipse")) {
                        const Json& e = shape["ellipse"];
                        badges.push_back(
                            {e[0].get<double>(), e[1].get<double>(), e[2].get<double>(), e[3].get<double>()});
                    }
        for (const Json& child : children) {
            // The label on every frame is the card's own; a frame's own text is its badge's tick.
            if (!child.contains("text") || child.contains("frames")) continue;
            cardSizes[{page, kind}].insert(child["text"].value("size", 20.0));
            const stage::Rect letters = lettersOf(child);
            for (const stage::Rect& badge : badges)
                EXPECT_FALSE(letters.overlaps(badge)) << GetParam() << ", " << name << ": the tick badge covers \""
                                                      << child["text"].value("text", std::string()) << "\"";
        }
    }
    for (const auto& [card, sizes] : cardSizes)
        EXPECT_EQ(sizes.size(), 1U) << GetParam() << ", " << card.first << ": the " << card.second
                                    << " cards' texts come in " << sizes.size() << " sizes";
}

INSTANTIATE_TEST_SUITE_P(CourseModules, Legibility, testing::ValuesIn(modulePaths()), [](const auto& tested) {
    std::string name = tested.param;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

}  // namespace
