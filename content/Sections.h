// What every module shown inside a host shares: the panel below the hosts' tab strip, the title
// styles and the navigator's page buttons.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "Art.h"
#include "CourseSource.h"
#include "course/ModuleTree.h"
#include "exercises/PageKinds.h"

namespace content::section {

// The panel every hosted module draws on, clear of the host's tab strip.
inline constexpr double kPanelX = 24, kPanelY = art::kContentTop + 8, kPanelW = 976, kPanelH = 660;
inline constexpr double kCentre = art::kStageWidth / 2;

inline const TextStyle kTitle{.size = 48, .bold = true};
inline const TextStyle kSubtitle{.size = 32, .color = palette::kBerry, .bold = true};

// A navigator's `back_mc` and `next_mc`, in the bottom corners at height `y`, on every frame.
void addPageButtons(ModuleFile& module, Symbol& navigator, double y);

// "Unit 3: Lala Goes Shopping".
std::string unitLine(int unit);

}  // namespace content::section

namespace content {

// The listening modules and pages, each written by its own file.
void writePoster(const std::filesystem::path& appDir, int unit, const CourseSource& source, Recordings& recordings);
void writeStory(const std::filesystem::path& appDir, int story, const CourseSource& source, Recordings& recordings);
// Puts the practice pages of `unit` on the practice navigator's frames 1 and 2.
void writePracticePages(ModuleFile& module, Symbol& navigator, int unit, const CourseSource& source,
                        Recordings& recordings);

// Each kind of exercise page of the table of kinds has two writers, overloads on its row: the
// symbols its pages in one module share (written once per module), and one page standing on its
// navigator frame alone, drawn from the page's row and its content in the course source.
void writeKindLibrary(ModuleFile& module, const exercises::ChoicePage& row, const CourseSource& source);
void writeExercisePage(ModuleFile& module, Symbol& navigator, int frame, const exercises::ChoicePage& row,
                       const CourseSource& source, Recordings& recordings);
void writeKindLibrary(ModuleFile& module, const exercises::DragPage& row, const CourseSource& source);
void writeExercisePage(ModuleFile& module, Symbol& navigator, int frame, const exercises::DragPage& row,
                       const CourseSource& source, Recordings& recordings);
void writeKindLibrary(ModuleFile& module, const exercises::LinePage& row, const CourseSource& source);
void writeExercisePage(ModuleFile& module, Symbol& navigator, int frame, const exercises::LinePage& row,
                       const CourseSource& source, Recordings& recordings);
void writeKindLibrary(ModuleFile& module, const exercises::MultiSelectPage& row, const CourseSource& source);
void writeExercisePage(ModuleFile& module, Symbol& navigator, int frame, const exercises::MultiSelectPage& row,
                       const CourseSource& source, Recordings& recordings);
void writeKindLibrary(ModuleFile& module, const exercises::TypingPage& row, const CourseSource& source);
void writeExercisePage(ModuleFile& module, Symbol& navigator, int frame, const exercises::TypingPage& row,
                       const CourseSource& source, Recordings& recordings);
void writeKindLibrary(ModuleFile& module, const exercises::WordSearchPage& row, const CourseSource& source);
void writeExercisePage(ModuleFile& module, Symbol& navigator, int frame, const exercises::WordSearchPage& row,
                       const CourseSource& source, Recordings& recordings);

}  // namespace content
