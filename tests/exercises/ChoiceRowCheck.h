// Single-choice rows of the catalogue held against tables of the values their pages were planned
// with: spot rows field by field, and the word-sound rows of a list in full.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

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

// A page's planned word-sound buttons.
struct PlannedWordSounds {
    int unit;
    std::string_view section, className, folder;
    int firstFile, wired, placed;
    double pressScale, releaseScale;
};

// The rows of `rows` with word-sound buttons are the planned pages, in the same order, each with
// its planned files, buttons and scales.
inline void expectWordSoundRows(std::span<const exercises::ChoicePage> rows,
                                std::span<const PlannedWordSounds> planned) {
    std::vector<const exercises::ChoicePage*> withSounds;
    for (const exercises::ChoicePage& p : rows)
        if (p.wordSounds) withSounds.push_back(&p);
    ASSERT_EQ(withSounds.size(), planned.size());
    for (std::size_t i = 0; i < planned.size(); ++i) {
        const PlannedWordSounds& c = planned[i];
        const exercises::ChoicePage& p = *withSounds[i];
        SCOPED_TRACE("unit " + std::to_string(c.unit) + " " + std::string(c.section) + " " + std::string(c.className));
        EXPECT_EQ(std::tie(p.unit, p.section, p.className), std::tie(c.unit, c.section, c.className));
        EXPECT_EQ(p.wordSounds->folder, c.folder);
        EXPECT_EQ(p.wordSounds->firstFile, c.firstFile);
        EXPECT_EQ(p.wordSounds->wired, c.wired);
        EXPECT_EQ(p.wordSounds->placed, c.placed);
        EXPECT_DOUBLE_EQ(p.wordSounds->pressScale, c.pressScale);
        EXPECT_DOUBLE_EQ(p.wordSounds->releaseScale, c.releaseScale);
    }
}

}  // namespace choicetest
