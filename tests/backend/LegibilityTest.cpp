// Text on the course's pages stays legible at 1024 × 768: every single-line text of the section,
// story and dictionary modules fits its box as pango lays it out in the course's font, and no
// choice or word-button label is smaller than the menu's unit titles.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "backend/Cairo.h"
#include "course/ModuleTree.h"
#include "support/Harness.h"

namespace {

using Json = nlohmann::json;

// The size of the menu's unit titles (its `unitTxt` fields).
constexpr double kUnitTitleSize = 26;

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

INSTANTIATE_TEST_SUITE_P(CourseModules, Legibility, testing::ValuesIn(modulePaths()), [](const auto& tested) {
    std::string name = tested.param;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

}  // namespace
