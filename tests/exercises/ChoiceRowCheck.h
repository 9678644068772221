// Single-choice rows of the catalogue held field by field against the values their pages were
// planned with.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "exercises/choice/ChoiceCatalogue.h"

namespace choicetest {

// A row's planned values, and its place among its module's rows.
struct PlannedRow {
    int unit;
    std::string_view section, className;
    int index;
    int questions, choices;
    std::string_view rightAns;
    int selectorFrame;
    exercises::SelectorDepth depth;
    exercises::SoundStopMode stop;
    bool lockCheckBtn;
    exercises::PopupPos good, wrong;
};

inline void expectPlannedRow(const PlannedRow& c) {
    SCOPED_TRACE("unit " + std::to_string(c.unit) + " " + std::string(c.section) + " " + std::string(c.className));
    const auto module = exercises::choicePagesOf(c.unit, c.section);
    ASSERT_LT(static_cast<std::size_t>(c.index), module.size());
    const exercises::ChoicePage& p = module[static_cast<std::size_t>(c.index)];
    EXPECT_EQ(p.className, c.className);
    EXPECT_EQ(p.questions, c.questions);
    EXPECT_EQ(p.choices, c.choices);
    EXPECT_EQ(p.rightAns, c.rightAns);
    EXPECT_EQ(p.selectorFrame, c.selectorFrame);
    EXPECT_EQ(p.selectorDepth, c.depth);
    EXPECT_EQ(p.soundStopMode, c.stop);
    EXPECT_EQ(p.lockCheckBtn, c.lockCheckBtn);
    EXPECT_DOUBLE_EQ(p.goodPos.x, c.good.x);
    EXPECT_DOUBLE_EQ(p.goodPos.y, c.good.y);
    EXPECT_DOUBLE_EQ(p.wrongPos.x, c.wrong.x);
    EXPECT_DOUBLE_EQ(p.wrongPos.y, c.wrong.y);
}

}  // namespace choicetest
