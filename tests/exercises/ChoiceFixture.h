// A small single-choice page of the tests' own: a module written for one catalogue row, with
// three plain shapes as the page's lowest children, the choice grid, word-sound buttons, the two
// buttons and the library symbols the engine creates; and helpers that read what the page shows.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "content/ModuleWriter.h"
#include "exercises/choice/ChoiceCatalogue.h"
#include "exercises/choice/SingleChoice.h"
#include "stage/Stage.h"
#include "support/Harness.h"

namespace choicetest {

inline constexpr double kSelectorSize = 50;

inline double choiceX(int c) { return 100 + (c - 1) * 130; }
inline double choiceY(int q) { return 150 + (q - 1) * 80; }

// Frames of a highlight symbol, each a translucent square of its own colour.
inline void highlightSymbol(content::ModuleFile& m, const std::string& name, int frames) {
    content::Symbol& s = m.symbol(name, {}, frames);
    for (int f = 1; f <= frames; ++f)
        s.shape({content::rect(0, 0, kSelectorSize, kSelectorSize, 0x100000 + static_cast<std::uint32_t>(f) * 7,
                               0.4)})["frames"] = {f, f};
}

// The page's module for `row`, its page clip named "page" on a root of class "Holder".
inline content::ModuleFile moduleFor(const exercises::ChoicePage& row) {
    content::ModuleFile m("m");
    m.symbol("Root", "Holder").instance("Page", "page", 0, 0);
    content::Symbol& page = m.symbol("Page", std::string(row.className));
    const std::uint32_t greys[] = {0x222222, 0x444444, 0x666666};
    for (int i = 0; i < 3; ++i) page.shape({content::rect(20, 20 + 50 * i, 40, 40, greys[i])});
    const int rows = row.questions + (row.inertRowChoices > 0 ? 1 : 0);
    for (int q = 1; q <= rows; ++q) {
        const int inRow = q <= row.questions ? row.choices : row.inertRowChoices;
        for (int c = 1; c <= inRow; ++c) page.instance("Choice", exercises::choiceName(q, c), choiceX(c), choiceY(q));
    }
    if (row.wordSounds)
        for (int n = 0; n < row.wordSounds->placed; ++n)
            page.instance("Word", "word" + std::to_string(n), 600 + n * 90, 40);
    page.instance("Btn", "checkBtn", 300, 680);
    page.instance("Btn", "againBtn", 500, 680);

    m.symbol("Choice").shape(
        {content::stroked(content::roundRect(0, 0, 100, 60, 8, 0xffffff, 0), 4, content::palette::kInk)});
    m.symbol("Word").shape({content::rect(0, 0, 60, 40, 0x8ecae6)});
    m.symbol("Btn").shape({content::rect(0, 0, 120, 50, 0xffb703)});
    for (auto [name, frames] : {std::pair{"Good", 1}, std::pair{"Wrong", 6}}) {
        content::Symbol& popup = m.symbol(name, {}, frames);
        popup.shape({content::rect(-1000, -1000, 3000, 3000, 0x000000, 0.4)});
        popup.instance("Btn", "exitTry", 450, 400);
    }
    highlightSymbol(m, "Selector", 11);
    highlightSymbol(m, "Selector3", 6);
    return m;
}

// A row of the tests' own; designated initializers would have to name every member.
inline exercises::ChoicePage testRow(std::string_view className, int questions, int choices,
                                     std::string_view rightAns) {
    exercises::ChoicePage row;
    row.unit = 1;
    row.section = "activities";
    row.className = className;
    row.questions = questions;
    row.choices = choices;
    row.rightAns = rightAns;
    return row;
}

// The row's page loaded alone, with its engine registered under the module "m".
class ChoiceFixture {
public:
    explicit ChoiceFixture(const exercises::ChoicePage& row) : h(app.path()) {
        app.write(moduleFor(row));
        app.copy("tone.mp3", "sounds/test/word1.mp3");
        app.copy("tone.mp3", "sounds/test/word2.mp3");
        app.copy("tone.mp3", "sounds/test/other.mp3");
        h.stage().classes().add("m", std::string(row.className),
                                [&row] { return std::make_unique<exercises::SingleChoice>(row); });
        h.load("m");
    }

    stage::Clip& page() { return h.find("loader/page"); }
    stage::Clip& at(const std::string& name) { return h.find("loader/page/" + name); }
    exercises::SingleChoice& engine() {
        auto* s = page().script<exercises::SingleChoice>();
        if (!s) throw std::runtime_error("the page has no engine");
        return *s;
    }
    void click(const std::string& name) { h.click(at(name)); }
    stage::Clip* selector(int q) { return page().child(exercises::selectorName(static_cast<std::uint32_t>(q))); }
    std::size_t indexOf(const stage::Clip& c) { return page().childIndex(c).value_or(9999); }

    // The popups open on the page, bottom to top: clips holding an `exitTry`, told apart by their
    // frames (the fixture's `Wrong` has six, its `Good` one).
    std::vector<stage::Clip*> popups(const char* symbolName) {
        std::vector<stage::Clip*> out;
        for (const auto& c : page().children())
            if (c->child("exitTry") && (std::string(symbolName) == "Wrong") == (c->totalFrames() == 6))
                out.push_back(c.get());
        return out;
    }
    stage::Clip* topChild() { return page().childAt(page().numChildren() - 1); }
    stage::Clip* wrong() { return popups("Wrong").empty() ? nullptr : popups("Wrong").back(); }
    stage::Clip* good() { return popups("Good").empty() ? nullptr : popups("Good").back(); }
    void closeTopPopup() { h.click(*topChild()->child("exitTry")); }

    // What the check button's click does now: whether it has a listener, a hand cursor, input.
    bool armed(const std::string& button) {
        stage::Clip& b = at(button);
        return b.handCursor() && b.mouseEnabled() && b.hasListener(stage::EventType::Click);
    }

    // Plays the page's word "word0" and, on a channel of its own, another sound.
    void pressWord0() {
        h.press(at("word0"));
        h.release(at("word0"));
    }
    std::shared_ptr<stage::SoundChannel> playOther() {
        other_ = h.stage().loadSound(page(), "sounds/test/other.mp3");
        return other_->play(0);
    }
    bool isPlaying(const std::string& file) {
        for (const std::string& f : h.playing())
            if (f == file) return true;
        return false;
    }

    support::TempAppDir app;
    support::Harness h;

private:
    std::shared_ptr<stage::Sound> other_;
};

}  // namespace choicetest
