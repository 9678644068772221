/*
 * Builds the modules that frame the course: the preloader, the intro, the unit menu and the three
 * hosts along the top strip. Each writer fills its own ModuleFile: it defines symbols, places
 * instances of them by symbol name, often before the symbol itself is defined, and writes the
 * module once its root is set. The hosts share one helper that draws the strip and sets the root,
 * leaving them to add their own parts and write. An instance or shape given no frames stands on
 * every frame of its parent.
 */
#include "ShellContent.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Art.h"
#include "ModuleWriter.h"
#include "PageArt.h"
#include "course/ModuleTree.h"
#include "course/Screens.h"

namespace content {

using namespace palette;

namespace {

const TextStyle kHeading{.size = 52, .color = kBerry, .bold = true};
// Shared by the waiting labels of the intro and the menu, both on frame 2.
const TextStyle kLoading{.size = 36};

// --- main: the preloader ---

void writeMain(const std::filesystem::path& appDir, const CourseSource& source) {
    ModuleFile m{std::string(course::kMainModule)};
    Symbol& root = m.symbol("MainMovie", "MainMovie");
    art::background(root);
    pageart::picture(root, source, "sun", "sun", 512, 130, 130);
    art::label(root, "English for Kids", 512, 265, 900, {.size = 72, .color = kBerry, .bold = true});
    const std::array<std::string_view, 5> row{"apple", "ball", "cat", "kite", "flower"};
    // Centres run 192, 352, 512, 672, 832, so the row is symmetric about x 512.
    for (std::size_t i = 0; i < row.size(); ++i)
        pageart::picture(root, source, row[i], std::string(row[i]), 192 + 160 * static_cast<double>(i), 620, 110);
    root.instance("MainScene", std::string(course::kSceneName), 0, 0);

    Symbol& scene = m.symbol("MainScene", "mainScene_1");
    // The bar is drawn rightwards from its origin, so 262 centres its 500 units on 512. The text
    // box, 400 wide from 312, has the same centre.
    scene.instance("Preloader", "preloader", 262, 360);
    scene.text("0%", 312, 420, 400, 60, {.size = 40, .bold = true}, "loadingTxt");

    // Frame n shows n percent: the bar of frame n only, under the track's outline.
    const double width = 500, height = 40, radius = 10;
    // The fill grows by 5 units a frame: frame 37 shows one 185 wide. The track and its outline
    // carry no frames and so stay throughout.
    Symbol& preloader = m.symbol("Preloader", {}, 100);
    preloader.shape({roundRect(0, 0, width, height, radius, kPanel)});
    for (int n = 1; n <= 100; ++n)
        preloader.shape({roundRect(0, 0, width * n / 100, height, radius, kLeaf)})["frames"] = {n, n};
    preloader.shape({art::outlineOnly(roundRect(0, 0, width, height, radius, kPanel))});

    m.setRoot("MainMovie");
    m.write(appDir);
}

// --- intro ---

// A framed outdoor scene, sky, sun and hills, with a flower, a book and a tree on the grass.
void introScene(Symbol& s, const CourseSource& source, double x, double y, double w, double h) {
    art::sceneBackdrop(s, x, y, w, h);
    pageart::picture(s, source, "sun", "sun", x + w * 0.84, y + h * 0.2, h * 0.3);
    const std::array<std::string_view, 3> things{"flower", "book", "tree"};
    const double n = static_cast<double>(things.size());
    // The smaller of two limits: a share of the height, and nine tenths of the spacing between
    // centres, which keeps neighbours apart in a narrow scene. The intro's 580 by 300 gives 120
    // and 130.5, so the pictures are 120, on centres 145 apart.
    const double size = std::min(h * 0.4, w / (n + 1) * 0.9);
    for (std::size_t i = 0; i < things.size(); ++i)
        pageart::picture(s, source, things[i], std::string(things[i]), x + w * (static_cast<double>(i) + 1) / (n + 1),
                         y + h * 0.72, size);
}

void writeIntro(const std::filesystem::path& appDir, const CourseSource& source) {
    ModuleFile m{std::string(course::kIntroModule)};
    m.symbol("IntroRoot").instance("MainIntro", std::string(course::kIntroName), 0, 0);

    // Frame 2 keeps all that frame 1 shows and adds the loading label.
    Symbol& intro = m.symbol("MainIntro", "MainIntro", 2);
    art::background(intro);
    intro.instance("IntroTitle", "introTitle", 512, 84);
    // Drawn flattened: the intro springs it to its full height.
    intro.instance("IntroImage", "intro_image", 512, 316)["scaleY"] = 0.2;
    intro.instance("StartButton", "skip_btn", 512, 534);
    // Alpha 0 hides the whole clip, both contact buttons included, until something raises it.
    intro.instance("Contact", "countact_mc", 512, 706)["alpha"] = 0;
    art::label(intro, "Loading\u2026", 512, 624, 600, kLoading)["frames"] = {2, 2};

    // Centred on the symbol's origin, so the flattened instance scales about its middle: at 0.2
    // the 300 units of height become 60 around y 316.
    introScene(m.symbol("IntroImage"), source, -290, -150, 580, 300);
    art::label(m.symbol("IntroTitle"), "English for Kids", 0, 0, 900, {.size = 80, .color = kBerry, .bold = true});
    art::button(m, "StartButton", "Start", {.width = 260, .height = 90, .labelSize = 44, .face = kLeaf});

    const art::ButtonLook contactLook{.width = 270, .height = 64, .labelSize = 30};
    art::button(m, "WebsiteButton", "Our website", contactLook);
    art::button(m, "WriteButton", "Write to us", contactLook);
    Symbol& contact = m.symbol("Contact");
    // Centres 310 apart leave 40 between two buttons 270 wide.
    contact.instance("WebsiteButton", "website_mc", -155, 0);
    contact.instance("WriteButton", "aboutus_mc", 155, 0);

    m.setRoot("IntroRoot");
    m.write(appDir);
}

// --- menu ---

void writeMenu(const std::filesystem::path& appDir) {
    ModuleFile m{std::string(course::kMenuModule)};
    m.symbol("MenuRoot").instance("UnitMenu", std::string(course::kMenuName), 0, 0);

    // Frame 1 is the choice, frame 2 the wait. Only the background has no frames, so a control
    // added here needs {1, 1} or it will stay beside the loading label.
    Symbol& menu = m.symbol("UnitMenu", "U1menu", 2);
    art::background(menu);
    art::label(menu, "Choose a unit", 512, 52, 800, kHeading)["frames"] = {1, 1};

    // Units 1 to 5 down the left column, 6 to 10 down the right one.
    const art::ButtonLook unitLook{.width = 440, .height = 92, .face = kPanel};
    // Rounded up, so an odd number of units would put the extra one in the left column.
    const int rows = (course::kUnits + 1) / 2;
    for (int i = 0; i < course::kUnits; ++i) {
        const double x = i < rows ? 272 : 752;
        const double y = 152 + (i % rows) * 102;
        // Names count from zero: unit 8 is btnUnit7, in the right column's row 2, at y 356. Rows
        // 102 apart leave 10 between buttons 92 high.
        menu.instance("UnitButton", "btnUnit" + std::to_string(i), x, y)["frames"] = {1, 1};
    }
    // One symbol serves every unit button, so number and title cannot be drawn into it; the named
    // fields `txt` and `unitTxt` hold them instead.
    Symbol& unit = m.symbol("UnitButton");
    art::buttonFace(unit, unitLook);
    unit.shape({stroked(ellipse(-208, -34, 68, 68, kSun), art::kOutline, kInk)});
    // Same left edge and width as the disc, to keep the number over it.
    art::field(unit, "txt", -208, -26, 68, 52, {.size = 40, .bold = true});
    art::field(unit, "unitTxt", -124, -20, 332, 62, {.size = 26, .bold = true, .align = "left"}, true);

    struct Extra {
        const char* symbol;
        const char* label;
        std::uint32_t face;
    };
    // The order here decides both the place in the bottom row and the instance name, so reordering
    // the entries renames the buttons.
    const std::array<Extra, 3> extras{
        {{"StoriesButton", "Stories", kSky}, {"DictionaryButton", "Dictionary", kSky}, {"ExitButton", "Exit", kBerry}}};
    for (std::size_t i = 0; i < extras.size(); ++i) {
        art::button(m, extras[i].symbol, extras[i].label,
                    {.width = 250, .height = 80, .labelSize = 36, .face = extras[i].face});
        // Numbering carries on after the units: with ten of them, Stories is btnUnit10, Dictionary
        // btnUnit11 and Exit btnUnit12.
        menu.instance(extras[i].symbol, "btnUnit" + std::to_string(course::kUnits + static_cast<int>(i)),
                      232 + 280 * static_cast<double>(i), 690)["frames"] = {1, 1};
    }
    art::label(menu, "Loading\u2026", 512, 384, 600, kLoading)["frames"] = {2, 2};

    m.setRoot("MenuRoot");
    m.write(appDir);
}

// --- hosts ---

// A host's module: the root holding `mainTab_mc`, which stands on the stage's paper with the
// tab strip along the top and the return button at its right end.
Symbol& host(ModuleFile& m, const std::string& symbol, const std::string& className) {
    m.symbol("HostRoot").instance(symbol, std::string(course::kHostName), 0, 0);
    // Set here for all hosts, so their writers call only `write` at the end.
    m.setRoot("HostRoot");
    // The caller keeps drawing on this reference while more symbols join the module, so it must
    // stay valid as the module grows.
    Symbol& bar = m.symbol(symbol, className);
    art::background(bar);
    // The ink line is 4 high and straddles the strip's lower edge, 2 units on either side.
    bar.shape(
        {rect(0, 0, art::kStageWidth, art::kTabBottom, kSky), rect(0, art::kTabBottom - 2, art::kStageWidth, 4, kInk)});
    art::button(m, "ReturnButton", "Menu", {.width = 92, .height = 56, .labelSize = 26});
    bar.instance("ReturnButton", "returnBtn", 966, 42);
    return bar;
}

// Places tabs side by side from `left`, named btnTab0, btnTab1, …
void tabRow(ModuleFile& m, Symbol& bar, double left, double width,
            const std::vector<std::pair<std::string, std::string>>& tabs) {
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        art::tab(m, tabs[i].first, tabs[i].second, width);
        // The step is the width plus a gap of 6: tabs 128 wide from 246 stand at 246, 380, 514 and
        // so on.
        bar.instance(tabs[i].first, "btnTab" + std::to_string(i), left + static_cast<double>(i) * (width + 6), 0);
    }
}

void writeUnitTab(const std::filesystem::path& appDir) {
    ModuleFile m{std::string(course::kUnitTabModule)};
    Symbol& bar = host(m, "UnitTabBar", "mainUnitTab_1");
    std::vector<std::pair<std::string, std::string>> tabs;
    // Tabs follow the order of kSections, so the number in btnTab is the section's index there.
    for (std::string_view section : course::kSections)
        tabs.emplace_back("Tab" + art::capitalised(section), art::capitalised(section));
    // Five tabs take 246 to 910, between the unit panel and the return button.
    tabRow(m, bar, 246, 128, tabs);

    // The unit's number in a disc and its title beside it, both written by the tab bar's code.
    bar.instance("UnitText", "unitText", 0, 0);
    Symbol& unitText = m.symbol("UnitText");
    // Ends at x 238, 8 short of the first tab; a wider panel would run under it.
    art::panel(unitText, 6, 8, 232, 70);
    unitText.shape({stroked(ellipse(12, 15, 56, 56, kSun), 3, kInk)});
    art::field(unitText, "txt0", 12, 24, 56, 40, {.size = 32, .bold = true});
    art::field(unitText, "txt1", 74, 26, 160, 46, {.size = 18, .bold = true, .align = "left"}, true);
    m.write(appDir);
}

void writeStoryTab(const std::filesystem::path& appDir) {
    ModuleFile m{std::string(course::kStoryTabModule)};
    Symbol& bar = host(m, "StoryTabBar", "Story");
    std::vector<std::pair<std::string, std::string>> tabs;
    // Stories count from one but tab names from zero: Story 1 is btnTab0.
    for (int n = 1; n <= course::kStories; ++n)
        tabs.emplace_back("TabStory" + std::to_string(n), "Story " + std::to_string(n));
    tabRow(m, bar, 40, 150, tabs);
    m.write(appDir);
}

// Has no tabs; the strip carries a title in their place.
void writeDictionaryHost(const std::filesystem::path& appDir) {
    ModuleFile m{std::string(course::kDictionaryHostModule)};
    Symbol& bar = host(m, "DictionaryHost", "Song");
    art::label(bar, "Dictionary", 460, 42, 600, {.size = 48, .bold = true});
    m.write(appDir);
}

}  // namespace

// Nothing passes from one writer to the next, as each builds and writes its own module. Only the
// first two draw pictures, so only they take the source.
void writeShell(const std::filesystem::path& appDir, const CourseSource& source) {
    writeMain(appDir, source);
    writeIntro(appDir, source);
    writeMenu(appDir);
    writeUnitTab(appDir);
    writeStoryTab(appDir);
    writeDictionaryHost(appDir);
}

}  // namespace content
