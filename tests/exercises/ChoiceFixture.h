// A small single-choice page of the tests' own: a module written for one catalogue row, with
// three plain shapes as the page's lowest children, the choice grid, word-sound buttons, the two
// buttons and the library symbols the engine creates; and helpers that read what the page shows.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "exercises/choice/ChoiceCatalogue.h"
#include "exercises/choice/SingleChoice.h"
#include "stage/Stage.h"
#include "support/Harness.h"

namespace choicetest {

inline constexpr double kSelectorSize = 50;

inline double choiceX(int c) { return 100 + (c - 1) * 130; }
inline double choiceY(int q) { return 150 + (q - 1) * 80; }

inline std::string place(const std::string& symbol, const std::string& name, double x, double y) {
    return R"({"symbol":")" + symbol + R"(","name":")" + name + R"(","x":)" + std::to_string(x) + R"(,"y":)" +
           std::to_string(y) + "}";
}

// Frames of a highlight symbol, each a translucent square of its own colour.
inline std::string highlightSymbol(int frames) {
    std::string out = R"({"frames":)" + std::to_string(frames) + R"(,"children":[)";
    for (int f = 1; f <= frames; ++f) {
        if (f > 1) out += ",";
        out += R"({"shape":[{"rect":[0,0,)" + std::to_string(kSelectorSize) + "," + std::to_string(kSelectorSize) +
               R"(],"fill":"#)" + std::to_string(100000 + f * 7) + R"(","fillAlpha":0.4}],"frames":[)" +
               std::to_string(f) + "," + std::to_string(f) + "]}";
    }
    return out + "]}";
}

// The page's module for `row`, its page clip named "page" on a root of class "Holder".
inline std::string moduleFor(const exercises::ChoicePage& row) {
    std::vector<std::string> children = {
        R"({"shape":[{"rect":[20,20,40,40],"fill":"#222222"}]})",
        R"({"shape":[{"rect":[20,70,40,40],"fill":"#444444"}]})",
        R"({"shape":[{"rect":[20,120,40,40],"fill":"#666666"}]})",
    };
    const int rows = row.questions + (row.inertRowChoices > 0 ? 1 : 0);
    for (int q = 1; q <= rows; ++q) {
        const int inRow = q <= row.questions ? row.choices : row.inertRowChoices;
        for (int c = 1; c <= inRow; ++c)
            children.push_back(place("Choice", exercises::choiceName(q, c), choiceX(c), choiceY(q)));
    }
    if (row.wordSounds)
        for (int n = 0; n < row.wordSounds->placed; ++n)
            children.push_back(place("Word", "word" + std::to_string(n), 600 + n * 90, 40));
    children.push_back(place("Btn", "checkBtn", 300, 680));
    children.push_back(place("Btn", "againBtn", 500, 680));
    std::string page;
    for (const std::string& c : children) page += (page.empty() ? "" : ",") + c;

    const std::string exitTry = place("Btn", "exitTry", 450, 400);
    const std::string backdrop = R"({"shape":[{"rect":[-1000,-1000,3000,3000],"fill":"#000000","fillAlpha":0.4}]})";
    return R"({"format":1,"root":"Root","symbols":{
      "Root":{"class":"Holder","children":[{"symbol":"Page","name":"page","x":0,"y":0}]},
      "Page":{"class":")" +
           std::string(row.className) + R"(","children":[)" + page + R"(]},
      "Choice":{"children":[{"shape":[{"roundRect":[0,0,100,60],"radius":8,"fill":"#ffffff","fillAlpha":0,"stroke":{"width":4,"color":"#2b2d42"}}]}]},
      "Word":{"children":[{"shape":[{"rect":[0,0,60,40],"fill":"#8ecae6"}]}]},
      "Btn":{"children":[{"shape":[{"rect":[0,0,120,50],"fill":"#ffb703"}]}]},
      "Good":{"children":[)" +
           backdrop + "," + exitTry + R"(]},
      "Wrong":{"frames":6,"children":[)" +
           backdrop + "," + exitTry + R"(]},
      "Selector":)" +
           highlightSymbol(11) + R"(,
      "Selector3":)" +
           highlightSymbol(6) + R"(}})";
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
        app.write("m.json", moduleFor(row));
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
