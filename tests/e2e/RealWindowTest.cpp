// The real program in a real window: english-course started under Xvfb at two screen sizes and
// driven by X input as a learner drives it, from the intro through the menu into unit 3, its
// practice page, a single-choice page and a drag-and-drop page, back to the menu and out through Exit. Each step checks
// the screen against the same course run headless, drawn at the screen's size. Started with no
// screen at all, it says so and ends.
//
// A step is a function in kSteps; a new page kind adds its own to the list.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "course/ModuleTree.h"
#include "course/Screens.h"
#include "e2e/RealCourse.h"
#include "exercises/PagePlan.h"
#include "exercises/choice/SingleChoice.h"
#include "exercises/drag/DragAndDrop.h"
#include "listening/PracticeTable.h"
#include "shell/LoadFailurePanel.h"
#include "support/Harness.h"
#include "support/Shown.h"

namespace {

using e2e::PixelRect;
using e2e::RealCourse;
using support::kHost;
using support::kIntro;
using support::kMenu;

constexpr int kUnit = 3;
const std::string& kShown = course::kHostLoader;
const std::string kNavigator = kShown + "/container_mc";

std::string button(int i) { return kMenu + "/btnUnit" + std::to_string(i); }
std::string tab(int i) { return kHost + "/btnTab" + std::to_string(i); }

// The stage fills the screen's height or width, keeps its 4:3 proportions and is centred; the
// bars beside it are black.
void expectStageKeepsItsProportions(RealCourse& c) {
    const e2e::Screenshot s = c.shot();
    const e2e::Letterbox& box = c.letterbox();
    EXPECT_NEAR(static_cast<double>(box.width) / box.height, 4.0 / 3.0, 0.01);
    EXPECT_TRUE(box.width == s.width || box.height == s.height);
    auto blackBar = [&](PixelRect r) {
        const PixelRect in = r.within(s.width, s.height);
        EXPECT_EQ(e2e::pixelsUnlikeBackground(s, in, 0), 0) << "the bar is not plain";
        if (!in.empty()) {
            EXPECT_EQ(s.at(in.x, in.y), 0u) << "the bar is not black";
        }
    };
    blackBar({0, 0, box.left, s.height});
    blackBar({box.left + box.width, 0, s.width - box.left - box.width, s.height});
    blackBar({0, 0, s.width, box.top});
    blackBar({0, box.top + box.height, s.width, s.height - box.top - box.height});
    // The stage's own edges are drawn: its first and last columns and rows are not black.
    auto drawn = [&](PixelRect r) { EXPECT_GT(e2e::meanBrightness(s, r), 16) << r.x << "," << r.y; };
    drawn({box.left, box.top, 1, box.height});
    drawn({box.left + box.width - 1, box.top, 1, box.height});
    drawn({box.left, box.top, box.width, 1});
    drawn({box.left, box.top + box.height - 1, box.width, 1});
}

void introAfterItsTweens(RealCourse& c) {
    auto& ref = c.reference();
    ref.waitFor(kIntro + "/skip_btn");
    c.settle(6);
    ASSERT_TRUE(c.waitUntilShown(
        {kIntro + "/introTitle", kIntro + "/intro_image", kIntro + "/skip_btn", kIntro + "/countact_mc"},
        "the intro after its tweens"));
    expectStageKeepsItsProportions(c);
}

void menuShowsTenTitles(RealCourse& c) {
    c.click(kIntro + "/skip_btn");
    c.settle();
    std::vector<std::string> buttons;
    for (int i = 0; i < course::kUnits; ++i) buttons.push_back(button(i));
    ASSERT_TRUE(c.waitUntilShown(buttons, "the menu"));
    const e2e::Screenshot s = c.shot();
    for (int i = 0; i < course::kUnits; ++i) {
        EXPECT_EQ(support::textAt(c.reference().at(kMenu), "btnUnit" + std::to_string(i) + "/unitTxt"),
                  course::kUnitTitles[static_cast<std::size_t>(i)]);
        // The title's letters are on the screen, not only its panel.
        EXPECT_GT(e2e::pixelsUnlikeBackground(s, c.area(button(i) + "/unitTxt")), 100) << "unit " << i + 1;
    }
}

void unitTabBar(RealCourse& c) {
    c.click(button(kUnit - 1));
    c.settle();
    std::vector<std::string> bar{kHost + "/unitText", kHost + "/returnBtn"};
    for (std::size_t i = 0; i < course::kSections.size(); ++i) bar.push_back(tab(static_cast<int>(i)));
    ASSERT_TRUE(c.waitUntilShown(bar, "unit 3's tab bar"));
    EXPECT_NE(support::textsIn(c.reference().at(kHost + "/unitText")).find(course::kUnitTitles[kUnit - 1]),
              std::string::npos);
}

void practicePageWithBackDimmed(RealCourse& c) {
    c.click(tab(1));
    c.settle();
    const std::string back = kNavigator + "/back_mc";
    ASSERT_TRUE(c.waitUntilShown({back, kNavigator + "/next_mc", kNavigator + "/Page1"}, "the practice page"));
    // Against the same page drawn with the back button at its full brightness.
    stage::Clip& backButton = c.reference().at(back);
    const PixelRect area = c.area(back).inset(2);
    const double dimmed = e2e::meanBrightness(c.shot(), area);
    const stage::ColorTransform was = backButton.colorTransform();
    backButton.setBrightness(0);
    const double bright = e2e::meanBrightness(c.referenceShot(), area);
    backButton.setColorTransform(was);
    EXPECT_LT(dimmed, bright * 0.85) << "back_mc is not dimmed on the screen";
}

// X event times are the monotonic clock's milliseconds, modulo 2^32.
double unwrapXTime(std::uint32_t t) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const double nowMs = static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
    const auto ago = static_cast<std::uint32_t>(static_cast<std::uint64_t>(nowMs) - t);
    return std::floor(nowMs) - ago;
}

// One press of a word button, timed from the X server's stamp of the press to the disk audio
// driver's write of the buffer that holds the recording's first frame, `lead` frames before its
// first loud one.
struct TimedPress {
    double latencyMs = 0;
    double uncertaintyMs = 0;  // 0: a sighting of the file ended exactly with that buffer
    double seenMs = 0;         // the same, to when the test first saw the buffer: later still
    std::uint64_t startFrame = 0;
};

std::optional<TimedPress> timePress(RealCourse& c, const std::string& path, std::uint64_t lead) {
    const e2e::DiskAudio& audio = c.audio();
    // The press must start from silence: what played before (the navigator's opening sound, an
    // earlier press) has ended. Spoken sentences pause for up to half a second between them, so a
    // shorter quiet spell may be such a pause.
    if (!audio.waitForQuiet(1000, std::chrono::seconds(30))) {
        ADD_FAILURE() << "the sound output never falls silent";
        return std::nullopt;
    }
    c.input().forgetPresses();
    auto heard = audio.watchForSound(std::chrono::seconds(20));
    c.press(path);
    const auto pressed = c.input().nextPressTime(std::chrono::seconds(10));
    const auto onset = heard.get();
    c.release(path);
    c.settle(1);
    if (!pressed || !onset) {
        ADD_FAILURE() << (pressed ? "the press was not heard" : "the X server saw no press");
        return std::nullopt;
    }
    constexpr auto kFrames =
        static_cast<double>(e2e::DiskAudio::kBufferBytes / (e2e::DiskAudio::kChannels * sizeof(float)));
    TimedPress t;
    t.startFrame = onset->frame - std::min(lead, onset->frame);
    // Buffers go out at the output's pace, so a start some buffers before the loud frame went out
    // that much earlier.
    const double buffersBefore = std::floor(static_cast<double>(onset->frame) / kFrames) -
                                 std::floor(static_cast<double>(t.startFrame) / kFrames);
    const double earlierMs = buffersBefore * kFrames * 1000 / e2e::DiskAudio::kRate;
    const double pressMs = unwrapXTime(*pressed);
    t.latencyMs = onset->handedOverMs - earlierMs - pressMs;
    t.seenMs = onset->seenMs - earlierMs - pressMs;
    t.uncertaintyMs = onset->uncertaintyMs;
    return t;
}

void wordSoundWithin50ms(RealCourse& c) {
    const listening::PracticeRow* row = listening::findPracticeRow(kUnit, 1);
    ASSERT_NE(row, nullptr);
    // The word whose recording starts soonest, so that its first loud frame comes right at its start.
    const auto files = listening::practiceSounds(*row);
    const std::filesystem::path folder =
        support::courseAppDir() / ("contents/mainScenes/units/unit" + std::to_string(kUnit));
    int word = -1;
    std::vector<float> recording;
    std::uint64_t lead = 0;
    for (int n = 0; n < row->buttons; ++n) {
        auto samples = e2e::decodeForOutput(folder / files[static_cast<std::size_t>(n)]);
        const auto first = e2e::firstLoudFrame(samples);
        if (first && (word < 0 || *first < lead)) word = n, lead = *first, recording = std::move(samples);
    }
    ASSERT_GE(word, 0) << "no practice recording of unit 3 holds sound";

    // A press whose buffer the test saw written is timed exactly; on a loaded machine the test
    // may look too late, so it presses again, a few times at most, and keeps the best timed one.
    const std::string path = kNavigator + "/Page1/word" + std::to_string(word);
    std::optional<TimedPress> best;
    for (int attempt = 0; attempt < 5 && !(best && best->uncertaintyMs == 0); ++attempt) {
        const auto t = timePress(c, path, lead);
        ASSERT_TRUE(t);
        if (!best || t->uncertaintyMs < best->uncertaintyMs) best = t;
    }
    ::testing::Test::RecordProperty("press_to_sound_ms", std::to_string(best->latencyMs));
    EXPECT_LE(best->latencyMs, 50) << "from the press to its sound (within " << best->uncertaintyMs
                                   << " ms; seen by the test after " << best->seenMs << " ms)";
    EXPECT_GE(best->latencyMs, -5) << "the sound came before its press: the clocks do not agree";

    // What was heard is the word's recording, from its start.
    const std::size_t compared = std::min<std::size_t>(recording.size() / 2, 4410);
    const auto output = c.audio().frames(best->startFrame, compared, std::chrono::seconds(10));
    ASSERT_EQ(output.size(), compared * 2);
    double worst = 0;
    for (std::size_t i = 0; i < output.size(); ++i)
        worst = std::max(worst, double{std::fabs(output[i] - recording[i])});
    EXPECT_LT(worst, 1e-3) << "the output is not word" << word << "'s recording";
}

// Unit 3's first planned page of the row type `Row` that `wanted` accepts, opened through its tab
// and the navigator's next button as a learner reaches it; the page's path.
template <class Row, class Wanted>
std::string openFirstPage(RealCourse& c, const Row*& row, Wanted wanted) {
    const exercises::PlannedPage* planned = nullptr;
    for (const auto& p : exercises::pagePlan())
        if (p.unit == kUnit && std::holds_alternative<const Row*>(p.row) && wanted(*std::get<const Row*>(p.row))) {
            planned = &p;
            break;
        }
    if (!planned) {
        ADD_FAILURE() << "unit 3 has no such page";
        return {};
    }
    row = std::get<const Row*>(planned->row);
    const auto section = std::find(course::kSections.begin(), course::kSections.end(), planned->section);
    c.click(tab(static_cast<int>(section - course::kSections.begin())));
    c.settle();
    for (int f = 1; f < planned->frame; ++f) {
        if (!c.waitUntilShown({kNavigator + "/next_mc"}, "the navigator")) return {};
        c.click(kNavigator + "/next_mc");
        c.settle(2);
    }
    const std::string page = kNavigator + "/" + std::string(row->className);
    if (!c.waitUntilShown({page}, "the exercise page")) return {};
    return page;
}

// The page's check clicked, and `Good` shown on the screen as in the reference.
template <class Engine>
void checkShowsGood(RealCourse& c, const std::string& page) {
    c.click(page + "/checkBtn");
    c.settle(2);
    const auto* script = c.reference().at(page).script<Engine>();
    ASSERT_TRUE(script && script->fullAnswer) << "the right answer did not give Good in the reference";
    ASSERT_TRUE(c.waitUntilShown({script->fullAnswer.get()}, "Good"));
}

void singleChoiceAnsweredRight(RealCourse& c) {
    const exercises::ChoicePage* row = nullptr;
    const std::string page = openFirstPage(c, row, [](const exercises::ChoicePage&) { return true; });
    ASSERT_FALSE(page.empty());
    for (int q = 1; q <= row->questions; ++q) {
        c.click(page + "/" + exercises::choiceName(q, row->rightAns[static_cast<std::size_t>(q - 1)] - '0'));
        c.settle(0.5);
    }
    ASSERT_TRUE(c.waitUntilShown({page}, "the page answered"));
    checkShowsGood<exercises::SingleChoice>(c, page);
}

void dragAndDropSolvedByDrags(RealCourse& c) {
    const exercises::DragPage* row = nullptr;
    const std::string page = openFirstPage(c, row, [](const exercises::DragPage& r) { return !r.categorySort; });
    ASSERT_FALSE(page.empty());
    // The last item first, so that no card is let go over a free neighbour of its own target.
    for (int n = row->items - 1; n >= 0; --n) {
        c.dragOnto(page + "/drag" + std::to_string(n), page + "/drop" + std::to_string(n));
        c.settle(0.5);
    }
    ASSERT_TRUE(c.waitUntilShown({page}, "the cards on their pictures"));
    checkShowsGood<exercises::DragAndDrop>(c, page);
}

void returnToTheMenu(RealCourse& c) {
    c.click(kHost + "/returnBtn");
    c.settle();
    std::vector<std::string> buttons;
    for (int i = 0; i < course::kUnits + 3; ++i) buttons.push_back(button(i));
    ASSERT_TRUE(c.waitUntilShown(buttons, "the menu again"));
}

void exitEndsTheProgram(RealCourse& c) {
    c.click(button(support::kExitButton));
    const auto status = c.program().wait(e2e::kShowTimeout);
    ASSERT_TRUE(status) << "the program still runs after Exit";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << e2e::describeStatus(*status) << "\n"
                                                                 << c.program().logText();
}

struct Step {
    const char* name;
    void (*run)(RealCourse&);
};

const Step kSteps[] = {
    {"the intro after its tweens", introAfterItsTweens},
    {"the menu's ten titles", menuShowsTenTitles},
    {"unit 3's tab bar", unitTabBar},
    {"the practice page with back_mc dimmed", practicePageWithBackDimmed},
    {"a word-sound press heard within 50 ms", wordSoundWithin50ms},
    {"a single-choice page answered right shows Good", singleChoiceAnsweredRight},
    {"a drag-and-drop page solved by real drags shows Good", dragAndDropSolvedByDrags},
    {"the return to the menu", returnToTheMenu},
    {"Exit ends the program with status 0", exitEndsTheProgram},
};

struct Screen {
    int width, height;
};

class RealWindow : public ::testing::TestWithParam<Screen> {};

TEST_P(RealWindow, ALearnersWayThroughTheCourse) {
    RealCourse c(GetParam().width, GetParam().height);
    for (const Step& step : kSteps) {
        SCOPED_TRACE(step.name);
        step.run(c);
        // A later step would act on a screen that differs from what it aims at.
        if (HasFatalFailure()) return;
    }
    EXPECT_FALSE(c.sanitizerReported()) << c.program().logText();
}

INSTANTIATE_TEST_SUITE_P(Screens, RealWindow, ::testing::Values(Screen{1920, 1080}, Screen{1024, 768}),
                         [](const ::testing::TestParamInfo<Screen>& screen) {
                             return std::to_string(screen.param.width) + "x" + std::to_string(screen.param.height);
                         });

// With no X display and no Wayland socket SDL falls back to a driver that draws into memory only:
// the course says in one line that it needs a graphical session, and ends instead of running on
// unseen.
TEST(WithoutAScreen, SaysItNeedsAGraphicalSessionAndEnds) {
    const support::TempAppDir scratch;  // also an empty runtime folder, which holds no Wayland socket
    e2e::ChildProcess::Options options;
    options.unset = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    options.env["XDG_RUNTIME_DIR"] = scratch.path().string();
    options.env["SDL_AUDIODRIVER"] = "dummy";
    options.cwd = support::courseAppDir();
    options.log = scratch.path() / "course.log";
    e2e::ChildProcess course({(support::courseAppDir() / "english-course").string()}, options);
    const auto status = course.wait(e2e::kShowTimeout);
    ASSERT_TRUE(status) << "the course runs on with nothing shown";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) != 0) << e2e::describeStatus(*status);
    const std::string log = course.logText();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("needs a graphical session"), std::string::npos) << log;
}

// A course folder whose main.json is missing or damaged: the window still opens and shows the
// message panel as the headless course draws it, Exit ends the program with status 1, and
// standard error names the file.
TEST(RealWindowStart, ABrokenMainModuleShowsItsMessageWithExit) {
    struct Case {
        const char* what;
        const char* mainJson;  // null: missing
        const char* says;
    };
    const Case cases[] = {
        {"missing", nullptr, "english-course: main.json is missing"},
        {"damaged", "{\"format\": 1, \"root\": ", "english-course: main.json is damaged: line 1, column "},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        support::TempAppDir app;
        std::filesystem::copy_file(support::courseAppDir() / "english-course", app.path() / "english-course");
        if (k.mainJson) app.write("main.json", k.mainJson);
        support::Harness reference(app.path());
        testing::internal::CaptureStderr();
        ASSERT_TRUE(shell::openMainOrExplain(reference.stage()));
        testing::internal::GetCapturedStderr();

        const e2e::Letterbox box(1024, 768);
        e2e::VirtualScreen screen(1024, 768);
        e2e::XInput input(screen.display());
        e2e::ChildProcess::Options options;
        options.env = {{"DISPLAY", screen.display()},
                       {"SDL_AUDIODRIVER", "disk"},
                       {"SDL_DISKAUDIOFILE", (app.path() / "sound.raw").string()}};
        options.cwd = app.path();
        options.log = app.path() / "program.log";
        e2e::ChildProcess program({(app.path() / "english-course").string()}, options);

        // The panel on the screen, pixel for pixel as the reference draws it.
        backend::Renderer renderer(1);
        const e2e::Screenshot expected = e2e::drawnAt(reference.stage(), 1024, 768, renderer);
        const PixelRect panel = box.toScreen(*reference.find("loadFailure").bounds(reference.stage())).inset(8);
        const auto until = std::chrono::steady_clock::now() + e2e::kShowTimeout;
        double differing = 1;
        while (std::chrono::steady_clock::now() < until && !program.ended()) {
            differing = e2e::compareRegion(screen.screenshot(), expected, panel).fraction();
            if (differing < 0.01) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        EXPECT_LT(differing, 0.01) << program.logText();

        input.click(box.toScreen(reference.aim(reference.find("loadFailure/messageBtn"))));
        const auto status = program.wait(e2e::kShowTimeout);
        ASSERT_TRUE(status) << "the program still runs after Exit";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << e2e::describeStatus(*status);
        EXPECT_NE(program.logText().find(k.says), std::string::npos) << program.logText();
        EXPECT_FALSE(e2e::holdsSanitizerReport(program.logText())) << program.logText();
    }
}

}  // namespace
