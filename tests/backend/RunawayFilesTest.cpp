// Module files that stay within what the reader takes and still ask too much: text that reaches
// millions of pixels, paths of countless points, names full of terminal escapes or thousands of
// bytes long. Each goes into unit 3's poster in a copy of the course's folder; the learner opens the
// poster, the real renderer draws it, and the course goes on: refused files are named with their
// names escaped and shortened, accepted ones draw without any arithmetic overflowing (the test
// build traps on that), and the host's tabs still answer.
#include <cairo.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/CoursePages.h"
#include "backend/Course.h"
#include "backend/Renderer.h"
#include "content/ModuleWriter.h"
#include "support/CourseDriver.h"
#include "support/ScopedEnv.h"

namespace {

namespace fs = std::filesystem;
using content::Json;
using support::CourseDriver;

const std::string kPoster = course::unitSectionPath(3, "poster");
constexpr int kUnit3Button = 2;
const std::string kPosterFile = kPoster + ".json";

std::string repeated(const std::string& piece, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += piece;
    return out;
}

// Rewrites the poster module of the copied course.
void editPoster(const fs::path& app, const std::function<void(Json& module, Json& root)>& edit) {
    const fs::path file = app / kPosterFile;
    Json module = Json::parse(std::ifstream(file));
    edit(module, module["symbols"][module["root"].get<std::string>()]);
    std::ofstream(file, std::ios::binary) << module.dump();
}

// Placements as the content builder writes them, with the keys a publisher might change.
Json textPlacement(const std::string& text, double size, double w, double h, bool multiline) {
    content::Symbol s("placements", "", 1);
    content::TextStyle style;
    style.size = size;
    Json placement = s.text(text, 0, 0, w, h, style);
    placement["text"]["multiline"] = multiline;
    return placement;
}
Json pathPlacement(int points) {
    std::vector<std::pair<double, double>> pts;
    for (int i = 0; i < points; ++i) pts.emplace_back(i % 1000, (i * 7) % 700);
    content::Symbol s("placements", "", 1);
    return s.shape({content::stroked(content::path(pts), 3, content::palette::kInk)});
}
Json picturePlacement(const std::string& emoji, const std::string& word, double w, double h) {
    content::Symbol s("placements", "", 1);
    return s.picture(emoji, word, 0, 0, w, h);
}

const stage::Clip* findNamed(const stage::Clip& in, const std::string& name) {
    if (in.name() == name) return &in;
    for (const auto& child : in.children())
        if (const stage::Clip* found = findNamed(*child, name)) return found;
    return nullptr;
}

struct RunawayPoster {
    const char* name;
    std::function<void(Json& module, Json& root)> edit;
    // On standard error after the poster's file name; empty: the poster loads and shows.
    std::string says;
};

const RunawayPoster kPosters[] = {
    {"TenThousandWsAtTheLargestSize",
     [](Json&, Json& root) {
         root["children"].push_back(textPlacement(repeated("W", 10000), 500, 100000, 100000, true));
     },
     "text: 10000 characters at size 500 reach further than a text may"},
    {"PathOfMorePointsThanAPathMayHave", [](Json&, Json& root) { root["children"].push_back(pathPlacement(10001)); },
     "holds more than the 10000 points a path may have"},
    {"PathsOfMorePointsThanAFileMayHave",
     [](Json&, Json& root) {
         for (int i = 0; i < 21; ++i) root["children"].push_back(pathPlacement(10000));
     },
     "brings the points of this file's paths beyond the 200000 they may have together"},
    {"TerminalEscapesInAKey",
     [](Json&, Json& root) { root["children"][0]["\x1b]0;owned\x07\x1b[31mred\xe2\x80\xae"] = 1; },
     "children[0].\\e]0;owned\\x07\\e[31mred\\u202E: is not a key this object may hold"},
    {"ClassNameOfTenThousandBytes", [](Json&, Json& root) { root["class"] = repeated("A", 10000); },
     "class: this program has no class \"" + repeated("A", 40) + "… (10000 bytes)\" for this file"},
    {"SymbolNameOfTenThousandBytes",
     [](Json&, Json& root) {
         root["children"].push_back({{"symbol", repeated("\x01", 10000)}});
     },
     "names no symbol of this file: \"" + repeated("\\x01", 10) + "… (10000 bytes)\""},
    // At the edges the reader accepts: drawn, with nothing overflowing.
    {"TenThousandCharactersAtSizeTwenty",
     [](Json&, Json& root) {
         root["children"].push_back(textPlacement(repeated("W", 10000), 20, 100000, 100000, true));
         root["children"].push_back(textPlacement(repeated("W", 10000), 20, 100000, 100000, false));
         root["children"].push_back(textPlacement(repeated("W\n", 5000), 20, 1, 100000, true));
     },
     ""},
    {"FourHundredCharactersAtTheLargestSize",
     [](Json&, Json& root) { root["children"].push_back(textPlacement(repeated("W", 400), 500, 0, 0, true)); }, ""},
    {"PicturesOfTenThousandBytesInTheLargestBox",
     [](Json&, Json& root) {
         root["children"].push_back(picturePlacement(repeated("🐈", 2500), "cat", 100000, 100000));
         root["children"].push_back(picturePlacement("\x01", repeated("W", 10000), 100000, 100000));
         root["children"].push_back(picturePlacement("🐈" + repeated(" ", 9996), "cat", 100000, 100000));
     },
     ""},
};

// Clicks the menu button or tab and ticks until the page shows, or the panel that says why not.
bool openPage(CourseDriver& c, stage::Clip& control) {
    c.h.click(control);
    return c.tickUntil([&] {
        const stage::Clip* host = c.tryAt(support::kHost);
        return host && (c.shown() != nullptr || findNamed(*host, "loadFailure") != nullptr);
    });
}

class RunawayPosterTest : public testing::TestWithParam<RunawayPoster> {};

TEST_P(RunawayPosterTest, TheCourseGoesOnAndNamesWhatItRefuses) {
    support::TempAppDir app;
    support::copyCourseModules(app.path());
    editPoster(app.path(), GetParam().edit);
    CourseDriver c(app.path());
    ASSERT_TRUE(c.openMenu());
    testing::internal::CaptureStderr();
    const bool opened = openPage(c, c.menuButton(kUnit3Button));
    c.h.tick(3);
    backend::Renderer renderer;
    backend::SurfacePtr target(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1024, 768));
    EXPECT_TRUE(renderer.render(c.h.stage(), target.get(), true));
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(opened);

    const stage::Clip* panel = findNamed(c.host(), "loadFailure");
    if (GetParam().says.empty()) {
        EXPECT_EQ(panel, nullptr);
        EXPECT_NE(c.shown(), nullptr);
        EXPECT_EQ(err, "");
    } else {
        const std::string line = "english-course: " + kPosterFile;
        EXPECT_NE(err.find(line), std::string::npos) << err;
        EXPECT_NE(err.find(GetParam().says), std::string::npos) << err;
        // One line, no byte of it a control character, short enough to read.
        EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
        EXPECT_LT(err.size(), 400u) << err;
        for (const char ch : err.substr(0, err.size() - 1)) EXPECT_GE(static_cast<unsigned char>(ch), 0x20u) << err;
        // The panel says the same, and its message stays inside its box.
        ASSERT_NE(panel, nullptr);
        const stage::Clip* message = findNamed(*panel, "message");
        ASSERT_NE(message, nullptr);
        const stage::TextField& text = *message->text();
        EXPECT_NE(text.text().find(GetParam().says), std::string::npos) << text.text();
        ASSERT_TRUE(text.drawnExtent());
        EXPECT_LE(text.drawnExtent()->right(), text.width() + 1);
        EXPECT_LE(text.drawnExtent()->bottom(), text.height() + 1);
    }
    // The course runs on and draws again.
    c.h.tick(30);
    EXPECT_TRUE(renderer.render(c.h.stage(), target.get(), true));
    EXPECT_EQ(c.h.system().quits, 0);
    // Around a refused module, and over an accepted one however large, the host's tabs answer:
    // another section opens, and the poster's tab again.
    ASSERT_TRUE(c.clickTab(1));
    EXPECT_TRUE(renderer.render(c.h.stage(), target.get()));
    testing::internal::CaptureStderr();
    const bool again = openPage(c, c.tab(0));
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(again);
    EXPECT_EQ(c.h.system().quits, 0);
}

INSTANTIATE_TEST_SUITE_P(Poster, RunawayPosterTest, testing::ValuesIn(kPosters),
                         [](const testing::TestParamInfo<RunawayPoster>& p) { return std::string(p.param.name); });

// Unit 3's poster drawn whole at 1024 x 768.
std::vector<unsigned char> drawnPoster(const fs::path& app) {
    CourseDriver c(app);
    EXPECT_TRUE(c.openMenu());
    EXPECT_TRUE(c.openHost(kUnit3Button));
    backend::Renderer renderer;
    backend::SurfacePtr target(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1024, 768));
    EXPECT_TRUE(renderer.render(c.h.stage(), target.get(), true));
    cairo_surface_flush(target.get());
    const unsigned char* data = cairo_image_surface_get_data(target.get());
    return {data, data + static_cast<std::size_t>(cairo_image_surface_get_stride(target.get())) * 768};
}

// Instances scaled by 100000 inside one another, 40 deep, reach scales whose square is past the
// range of doubles (and 1/100000 each, past its smallest), so that cairo cannot invert them: the
// shapes at their ends show nothing, and everything drawn after them is drawn as before.
TEST(NestedScales, BeyondTheRangeOfDoublesLeaveThePageAsItWas) {
    support::TempAppDir plain;
    support::copyCourseModules(plain.path());
    const std::vector<unsigned char> before = drawnPoster(plain.path());
    for (const double scale : {100000.0, 0.00001}) {
        SCOPED_TRACE(scale);
        support::TempAppDir app;
        support::copyCourseModules(app.path());
        editPoster(app.path(), [&](Json& module, Json& root) {
            content::Symbol last("Scaled40", "", 1);
            last.shape({content::rect(0, 0, 1, 1, content::palette::kBerry)});
            module["symbols"]["Scaled40"] = last.toJson();
            for (int i = 39; i >= 1; --i) {
                content::Symbol s("Scaled" + std::to_string(i), "", 1);
                Json& inner = s.instance("Scaled" + std::to_string(i + 1), "", 0, 0);
                inner["scaleX"] = scale;
                inner["scaleY"] = scale;
                module["symbols"][s.name()] = s.toJson();
            }
            // Under everything else on the page.
            root["children"].insert(root["children"].begin(), Json{{"symbol", "Scaled1"}});
        });
        EXPECT_TRUE(drawnPoster(app.path()) == before);
    }
}

// With its standard error a pipe no one reads any more, the program meets a damaged module at
// start-up, reports it, and goes on running.
TEST(ClosedStandardError, DoesNotEndTheCourse) {
    support::TempAppDir app;
    support::copyCourseModules(app.path());
    std::ofstream(app.path() / "intro.json") << "{ damaged";
    support::ScopedEnv video("SDL_VIDEODRIVER", "dummy"), audio("SDL_AUDIODRIVER", "dummy");
    backend::Course course(app.path());
    app::registerCoursePages(course.stage().classes());

    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(ends[1], STDERR_FILENO);
    ::close(ends[1]);
    const bool opened = course.open(std::string(course::kMainModule));
    // Until the intro's failure shows, for at most five seconds; the pointer's moves wake the
    // loop, which otherwise sleeps until input once nothing moves.
    const auto panel = [&] { return findNamed(*course.stage().childAt(0), "loadFailure") != nullptr; };
    const Uint64 until = SDL_GetTicks64() + 5000;
    bool running = opened;
    int steps = 0;
    while (running && (!panel() || steps < 10) && SDL_GetTicks64() < until) {
        SDL_Event move{};
        move.type = SDL_MOUSEMOTION;
        move.motion.x = steps % 100;
        SDL_PushEvent(&move);
        running = course.step();
        ++steps;
    }
    // The reports were written into the closed pipe, and failed.
    errno = 0;
    const bool writeFailed = ::write(STDERR_FILENO, "x", 1) < 0 && errno == EPIPE;
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);

    EXPECT_TRUE(opened);
    EXPECT_TRUE(running);
    EXPECT_TRUE(writeFailed);
    EXPECT_TRUE(panel()) << "the intro's failure is not shown";
}

}  // namespace
