// The course from its start: the preloader's percentage and indicator, the hand-over to the
// intro, the intro's chain of tweens, its start button and links, and a menu module that is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "course/ModuleTree.h"
#include "shell/MainIntro.h"
#include "shell/U1menu.h"
#include "shell/mainScene_1.h"
#include "stage/Loader.h"
#include "stage/Stage.h"
#include "support/CourseDriver.h"
#include "support/Harness.h"

namespace {

namespace fs = std::filesystem;
using stage::Clip;
using stage::Event;
using stage::EventType;
using support::CourseDriver;
using support::kIntro;
using support::kMenu;
using support::kScene;
using support::loaderChild;

Clip* topmost(const Clip& c) { return c.numChildren() ? c.childAt(c.numChildren() - 1) : nullptr; }

TEST(Startup, AsksForFullScreenOnce) {
    CourseDriver c;
    c.open();
    EXPECT_EQ(c.h.system().fullScreen, std::vector<bool>{true});
}

TEST(Preloader, ShowsZeroPercentWhenTheIntroFileIsEmptyThenWhatIsWrong) {
    support::TempAppDir app;
    support::copyCourse(app);
    app.write("intro.json", "");
    CourseDriver c(app.path());
    c.open();
    // Held: the failure takes them off the scene.
    const auto text = c.at(kScene + "/loadingTxt").shared_from_this();
    const auto indicator = c.at(kScene + "/preloader").shared_from_this();
    ASSERT_NE(text->text(), nullptr);
    // Marks that only the progress handler overwrites.
    text->text()->setText("?");
    indicator->gotoAndStop(50);

    c.h.tick();
    EXPECT_EQ(text->text()->text(), "0%");
    EXPECT_EQ(indicator->currentFrame(), 1);

    // Nothing ever completes: the percentage gives way to a message that names the file, and the
    // way out of the course.
    c.h.tick(60);
    EXPECT_EQ(c.tryAt(kScene + "/loadingTxt"), nullptr);
    EXPECT_EQ(c.tryAt(kIntro), nullptr);
    EXPECT_EQ(support::textAt(c.at(kScene + "/loader/loadFailure"), "message"),
              "The file intro.json is damaged: the file is empty.");
    c.h.click(c.at(kScene + "/loader/loadFailure/messageBtn"));
    EXPECT_EQ(c.h.system().quits, 1);
}

TEST(Preloader, PercentageAndIndicatorFollowTheBytesLoaded) {
    CourseDriver c;
    const std::uint64_t total = fs::file_size(c.h.appDir() / "intro.json");
    // Seven steps whose percentages are rounded down.
    const std::uint64_t chunk = total / 7 + 1;
    c.h.stage().setLoadChunk(chunk);
    c.open();
    Clip& scene = c.at(kScene);
    const auto text = c.at(kScene + "/loadingTxt").shared_from_this();
    const auto indicator = c.at(kScene + "/preloader").shared_from_this();
    const auto loader = scene.script<shell::mainScene_1>()->loader;
    ASSERT_NE(loader, nullptr);

    struct Step {
        std::uint64_t loaded, total;
        std::string text;
        int frame;
        bool introShown;
    };
    std::vector<Step> steps;
    // Registered after the scene's own handler, so it sees what that one has shown.
    loader->addListener(EventType::Progress, c.h.stage(), "watch", [&](Event& e) {
        steps.push_back({e.bytesLoaded, e.bytesTotal, text->text()->text(), indicator->currentFrame(),
                         scene.child("loader") != nullptr});
    });
    c.waitFor(kIntro);

    ASSERT_GE(steps.size(), 3u);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i + 1));
        const Step& s = steps[i];
        EXPECT_EQ(s.total, total);
        EXPECT_EQ(s.loaded, std::min<std::uint64_t>((i + 1) * chunk, total));
        const auto percent = static_cast<int>(s.loaded * 100 / s.total);
        EXPECT_EQ(s.text, std::to_string(percent) + "%");
        EXPECT_EQ(s.frame, std::max(percent, 1));
        EXPECT_FALSE(s.introShown) << "the intro shows while it loads";
    }
    EXPECT_EQ(steps.back().text, "100%");
    EXPECT_EQ(steps.back().frame, 100);
}

TEST(Preloader, RemovesIndicatorAndTextBeforeTheIntroStartsAndShowsTheIntro) {
    CourseDriver c;
    c.open();
    Clip& scene = c.at(kScene);
    auto* preloader = scene.script<shell::mainScene_1>();
    const auto loader = preloader->loader;
    ASSERT_NE(loader, nullptr);
    EXPECT_FALSE(loader->onStage());

    // The moment the intro reaches the stage, before the scene hands over to it.
    struct Seen {
        bool arrived = false, textShown = true, indicatorShown = true;
        bool firstFrameRan = false;
        std::shared_ptr<stage::Loader> introLoader;  // held, so that no new loader takes its address
    } seen;
    loader->addListener(EventType::AddedToStage, c.h.stage(), "watch", [&](Event&) {
        seen.arrived = true;
        seen.textShown = scene.child("loadingTxt") != nullptr;
        seen.indicatorShown = scene.child("preloader") != nullptr;
        Clip* intro = loader->content() ? loader->content()->child(course::kIntroName) : nullptr;
        if (!intro) return;
        // Its own first-frame script has run: title and start button shrunk, the chain started.
        const Clip* title = intro->child("introTitle");
        const Clip* skip = intro->child("skip_btn");
        const Clip* image = intro->child("intro_image");
        seen.firstFrameRan = title && title->scaleY() == 0 && skip && skip->scaleX() == 0 && skip->scaleY() == 0 &&
                             image && c.h.stage().tweens().tweening(*image);
        if (auto* script = intro->script<shell::MainIntro>()) seen.introLoader = script->loader;
    });
    Clip& intro = c.waitFor(kIntro);

    ASSERT_TRUE(seen.arrived);
    EXPECT_FALSE(seen.textShown);
    EXPECT_FALSE(seen.indicatorShown);
    EXPECT_TRUE(seen.firstFrameRan);
    EXPECT_EQ(preloader->loadingTxt, nullptr);
    EXPECT_EQ(preloader->preloader, nullptr);

    EXPECT_EQ(topmost(scene), loader.get());
    EXPECT_EQ(loader->name(), "loader");
    EXPECT_TRUE(intro.onStage());
    // The hand-over ran `init` after the removal: it replaced the loader of the first run.
    auto* script = intro.script<shell::MainIntro>();
    ASSERT_NE(script, nullptr);
    ASSERT_NE(seen.introLoader, nullptr);
    EXPECT_NE(script->loader, seen.introLoader);
    EXPECT_EQ(seen.introLoader->parent(), nullptr);
    EXPECT_EQ(topmost(intro), script->loader.get());
    EXPECT_EQ(support::loaderChildren(intro), 1u);
    EXPECT_EQ(script->loader->content(), nullptr);
}

TEST(Intro, StartsPictureTitleButtonAndPanelInOrderTheLaterOnes1_3SecondsApart) {
    CourseDriver c;
    c.open();
    c.waitFor(kIntro);
    Clip& image = c.at(kIntro + "/intro_image");
    Clip& title = c.at(kIntro + "/introTitle");
    Clip& skip = c.at(kIntro + "/skip_btn");
    Clip& panel = c.at(kIntro + "/countact_mc");
    EXPECT_TRUE(c.h.stage().tweens().tweening(image));
    EXPECT_EQ(title.scaleY(), 0);
    EXPECT_EQ(skip.scaleX(), 0);
    EXPECT_EQ(skip.scaleY(), 0);
    EXPECT_EQ(panel.alpha(), 0);

    // The tick on which each clip first moves, counted from the one the picture started on, and
    // whether the step before was still moving then.
    std::optional<int> titleAt, skipAt, panelAt;
    bool imageMoving = false, titleMoving = false, skipMoving = false;
    const auto& tweens = c.h.stage().tweens();
    for (int t = 1; t <= 5 * stage::Stage::kFrameRate; ++t) {
        c.h.tick();
        if (!titleAt && title.scaleY() != 0) {
            titleAt = t;
            imageMoving = tweens.tweening(image);
        }
        if (!skipAt && (skip.scaleX() != 0 || skip.scaleY() != 0)) {
            skipAt = t;
            titleMoving = tweens.tweening(title);
        }
        if (!panelAt && panel.alpha() != 0) {
            panelAt = t;
            skipMoving = tweens.tweening(skip);
        }
    }
    ASSERT_TRUE(titleAt && skipAt && panelAt);
    EXPECT_TRUE(imageMoving);
    EXPECT_TRUE(titleMoving);
    EXPECT_TRUE(skipMoving);
    EXPECT_LT(*titleAt, *skipAt);
    EXPECT_LT(*skipAt, *panelAt);
    constexpr double kStep = 1.3 * stage::Stage::kFrameRate;
    EXPECT_NEAR(*skipAt - *titleAt, kStep, 1);
    EXPECT_NEAR(*panelAt - *skipAt, kStep, 1);

    // The chain ends with everything at full size and fully shown.
    c.h.advance(2);
    EXPECT_DOUBLE_EQ(image.scaleY(), 1);
    EXPECT_DOUBLE_EQ(title.scaleY(), 1);
    EXPECT_DOUBLE_EQ(skip.scaleX(), 1);
    EXPECT_DOUBLE_EQ(skip.scaleY(), 1);
    EXPECT_DOUBLE_EQ(panel.alpha(), 1);
    EXPECT_EQ(c.h.stage().tweens().count(), 0u);
}

TEST(Intro, StartButtonTakesNoClickWhileItHasNoSizeThenLoadsTheMenu) {
    CourseDriver c;
    c.open();
    Clip& intro = c.waitFor(kIntro);
    Clip& skip = c.at(kIntro + "/skip_btn");
    ASSERT_EQ(skip.scaleX(), 0);

    // Where the button will stand, the mouse reaches something else.
    const stage::Point spot = skip.parent()->localToGlobal({skip.x(), skip.y()});
    Clip* hit = c.h.stage().hitTarget(spot);
    ASSERT_NE(hit, nullptr);
    EXPECT_FALSE(hit == &skip || skip.contains(*hit)) << support::describe(hit);
    c.h.moveTo(spot);
    c.h.pressAt(spot);
    c.h.releaseAt(spot);
    c.h.tick(30);
    EXPECT_EQ(intro.currentFrame(), 1);
    EXPECT_EQ(c.tryAt(kMenu), nullptr);

    // Once its step has begun the button takes a click, though the chain still runs.
    for (int i = 0; i < 300 && skip.scaleX() < 0.5; ++i) c.h.tick();
    ASSERT_GE(skip.scaleX(), 0.5);
    EXPECT_EQ(c.h.stage().cursorAt(c.h.aim(skip)), stage::Cursor::Hand);
    // Heard before the intro's completion handler, which the click registers after this one: the
    // loader the menu's own first frame made.
    const auto introLoader = intro.script<shell::MainIntro>()->loader;
    ASSERT_NE(introLoader, nullptr);
    std::shared_ptr<stage::Loader> menuFirstLoader;
    introLoader->addListener(EventType::Complete, c.h.stage(), "watch", [&](Event&) {
        Clip* root = introLoader->content();
        Clip* menuClip = root ? root->child(course::kMenuName) : nullptr;
        if (auto* script = menuClip ? menuClip->script<shell::U1menu>() : nullptr) menuFirstLoader = script->loader;
    });
    c.h.click(skip);
    EXPECT_EQ(intro.currentFrame(), 2);

    Clip& menu = c.waitFor(kMenu);
    EXPECT_EQ(intro.currentFrame(), 2);
    const stage::Loader* menuLoader = loaderChild(intro);
    ASSERT_NE(menuLoader, nullptr);
    EXPECT_EQ(topmost(intro), menuLoader);
    EXPECT_TRUE(menu.onStage());
    // The hand-over ran the menu's `init` again, which replaced that loader.
    auto* menuScript = menu.script<shell::U1menu>();
    ASSERT_NE(menuScript, nullptr);
    ASSERT_NE(menuFirstLoader, nullptr);
    EXPECT_NE(menuScript->loader, menuFirstLoader);
    EXPECT_EQ(menuFirstLoader->parent(), nullptr);
    for (std::size_t i = 0; i < course::kUnitTitles.size(); ++i) {
        const Clip* title = menu.find("btnUnit" + std::to_string(i) + "/unitTxt");
        ASSERT_TRUE(title && title->text()) << "btnUnit" << i;
        EXPECT_EQ(title->text()->text(), course::kUnitTitles[i]);
    }
}

struct LinkCase {
    std::string button;
    std::string address;
    std::string window;
};

class IntroLinks : public ::testing::TestWithParam<LinkCase> {};

// `init` has run twice by now (the intro's own first frame and the scene's hand-over): the handler
// is wired once.
TEST_P(IntroLinks, EveryClickOpensTheAddressOnce) {
    const LinkCase& link = GetParam();
    EXPECT_TRUE(link.address.starts_with(link.window.empty() ? "mailto:" : "https://")) << link.address;
    CourseDriver c;
    c.open();
    Clip& intro = c.waitFor(kIntro);
    c.h.advance(5);
    Clip& button = c.at(kIntro + "/countact_mc/" + link.button);
    EXPECT_EQ(c.h.stage().cursorAt(c.h.aim(button)), stage::Cursor::Hand);
    for (std::size_t n = 1; n <= 3; ++n) {
        c.h.click(button);
        ASSERT_EQ(c.h.system().links.size(), n);
        EXPECT_EQ(c.h.system().links.back(), std::make_pair(link.address, link.window));
    }
    EXPECT_EQ(intro.currentFrame(), 1);
}

INSTANTIATE_TEST_SUITE_P(Publisher, IntroLinks,
                         ::testing::Values(LinkCase{"website_mc", std::string(course::kPublisherWebsite), "_blank"},
                                           LinkCase{"aboutus_mc", std::string(course::kPublisherMail), ""}),
                         [](const auto& p) { return p.param.button; });

TEST(Intro, StartButtonWithNoMenuModuleLeavesTheIntroOnItsSecondFrame) {
    support::TempAppDir app;
    support::copyCourse(app);
    fs::remove(app.path() / "menu.json");
    CourseDriver c(app.path());
    c.open();
    Clip& intro = c.waitFor(kIntro);
    c.h.advance(3.5);
    c.h.click(c.at(kIntro + "/skip_btn"));
    c.h.tick(120);

    EXPECT_EQ(intro.currentFrame(), 2);
    EXPECT_TRUE(intro.onStage());
    const stage::Loader* loader = loaderChild(intro);
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->content(), nullptr);
    EXPECT_EQ(topmost(intro), loader);
    EXPECT_EQ(c.h.system().quits, 0);
}

}  // namespace
