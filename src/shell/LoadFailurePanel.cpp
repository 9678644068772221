/*
 * Tells the user in plain words that a part of the course did not open. showLoadFailure turns the
 * failed module's path into a phrase through partOfCourse and draws a panel centred in the given
 * area, as a child of the clip passed as into, so it leaves the screen with that clip.
 * openMainOrExplain shows it on the stage itself with an Exit button when the main module fails,
 * while refuseContent only unloads, reports and returns a failure for its caller to use.
 */
#include "shell/LoadFailurePanel.h"

#include <algorithm>

#include "course/ModuleTree.h"
#include "stage/Module.h"
#include "stage/Report.h"
#include "stage/Stage.h"
#include "stage/TextFormat.h"

namespace shell {

namespace {

// The course's palette, as its artwork uses it.
constexpr std::uint32_t kInk = 0x2b2d42;
constexpr std::uint32_t kPanel = 0xffffff;
constexpr std::uint32_t kSun = 0xffb703;
constexpr std::uint32_t kBerry = 0xe76f51;
constexpr std::uint32_t kShadow = 0x000000;
constexpr const char* kFont = stage::kCourseFont;
constexpr double kOutline = 4;

constexpr double kWidth = 760;
constexpr double kButtonWidth = 280, kButtonHeight = 72;

stage::ClipPtr textClip(stage::Clip& owner, const std::string& text, double x, double y, double w, double h,
                        double size, std::uint32_t color, bool bold) {
    stage::ClipPtr c = owner.stage().makeClip(owner.module());
    c->setPosition(x, y);
    stage::TextField& t = c->makeText();
    t.setText(text);
    t.setFormat({.font = kFont, .size = size, .color = color, .bold = bold, .align = stage::TextAlign::Center});
    t.setSize(w, h);
    t.setMultiline(true);
    // The text takes no mouse, so a label lying on a button does not catch the click meant for it.
    c->setInteractive(false);
    return c;
}

void roundPanel(stage::Graphics& g, double x, double y, double w, double h, double radius, std::uint32_t fill) {
    g.lineStyle(kOutline, kInk);
    g.beginFill(fill);
    g.drawRoundRect(x, y, w, h, radius);
    g.endFill();
}

std::string capitalised(std::string_view word) {
    std::string out(word);
    // Only a leading a to z is changed; an empty word or any other first character comes back as
    // it was.
    if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 'a' + 'A');
    return out;
}

}  // namespace

std::string partOfCourse(std::string_view modulePath) {
    if (modulePath == course::kMainModule) return "the start of the course";
    if (modulePath == course::kIntroModule) return "the opening screen";
    if (modulePath == course::kMenuModule) return "the unit menu";
    if (modulePath == course::kUnitTabModule) return "the unit's sections";
    if (modulePath == course::kStoryTabModule) return "the stories";
    if (modulePath == course::kDictionaryHostModule || modulePath == course::kDictionaryBook) return "the dictionary";
    for (int story = 1; story <= course::kStories; ++story)
        if (modulePath == course::storyPath(story)) return "story " + std::to_string(story);
    for (int unit = 1; unit <= course::kUnits; ++unit)
        for (std::string_view section : course::kSections)
            if (modulePath == course::unitSectionPath(unit, section))
                return "unit " + std::to_string(unit) + ", " + capitalised(section);
    // A path that matches nothing is shown as it is, so the message still names the module.
    return std::string(modulePath);
}

void showLoadFailure(stage::Clip& owner, stage::Clip& into, const stage::LoadFailure& failure, const stage::Rect& area,
                     std::optional<PanelButton> button) {
    // One panel at a time: a second failure in the same clip replaces the first.
    if (stage::Clip* old = into.child("loadFailure")) into.removeChild(*old);
    stage::Stage& stage = owner.stage();
    // The extra 90 make room for the button row.
    const double height = button ? 360 : 270;
    stage::ClipPtr panel = stage.makeClip(owner.module());
    panel->setName("loadFailure");
    // An area 1000 wide starting at x 0 puts the panel at (1000 - 760) / 2 = 120.
    panel->setPosition(area.x + (area.width - kWidth) / 2, area.y + (area.height - height) / 2);

    stage::Graphics& g = panel->graphics();
    // The shadow under the panel, then the panel, as the course's buttons are drawn.
    g.beginFill(kShadow, 0.18);
    g.drawRoundRect(6, 8, kWidth, height, 28);
    g.endFill();
    roundPanel(g, 0, 0, kWidth, height, 28, kPanel);

    // A margin of 30 on both sides leaves 700.
    const double textWidth = kWidth - 60;
    panel->addChild(textClip(owner,
                             "This part of the course could not be opened: " + partOfCourse(failure.module) + ".", 30,
                             28, textWidth, 84, 30, kBerry, true));
    stage::ClipPtr message =
        textClip(owner, "The file " + failure.describe() + ".", 30, 124, textWidth, 120, 22, kInk, false);
    message->setName("message");
    panel->addChild(message);

    if (button) {
        stage::ClipPtr b = stage.makeClip(owner.module());
        b->setName("messageBtn");
        // With the height of 360 the button stands at x 240, y 260, below the message, which ends
        // at 124 + 120 = 244.
        b->setPosition((kWidth - kButtonWidth) / 2, height - kButtonHeight - 28);
        roundPanel(b->graphics(), 0, 0, kButtonWidth, kButtonHeight, 22, kSun);
        b->addChild(textClip(owner, button->label, 8, (kButtonHeight - 34) / 2, kButtonWidth - 16, 40, 28, kInk, true));
        b->makeButton();
        // button is this function's own copy, so its action can be moved into the listener, which
        // outlives the call.
        b->addListener(stage::EventType::Click, owner, "onMessageButton",
                       [run = std::move(button->onClick)](stage::Event&) { run(); });
        panel->addChild(b);
    }
    into.addChild(panel);
}

std::optional<stage::LoadFailure> openMainOrExplain(stage::Stage& stage) {
    stage::LoadFailure failure;
    if (stage.openMain(std::string(course::kMainModule), &failure)) return std::nullopt;
    showLoadFailure(stage, stage, failure, {0, 0, stage::Stage::kWidth, stage::Stage::kHeight},
                    PanelButton{"Exit", [&stage] { stage.system().quit(); }});
    return failure;
}

stage::LoadFailure refuseContent(stage::Loader& loader, std::string_view clipName) {
    const stage::Clip* content = loader.content();
    // The path is copied before the unload, after which content may no longer be there to ask.
    const std::string module = content && content->module() ? content->module()->path() : std::string();
    loader.unloadAndStop();
    stage::LoadFailure failure{module, module + ".json", stage::LoadFailure::Kind::Damaged,
                               "it holds no " + std::string(clipName) + " with the code of its screen"};
    stage::reportProblem(failure.describe());
    return failure;
}

}  // namespace shell
