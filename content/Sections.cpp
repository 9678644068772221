/*
 * Gives navigated modules their two page arrows and headings their unit title.
 */
#include "Sections.h"

namespace content::section {

void addPageButtons(ModuleFile& module, Symbol& navigator, double y) {
    art::arrowButton(module, "BackArrow", art::Arrow::Back);
    art::arrowButton(module, "NextArrow", art::Arrow::Next);
    navigator.instance("BackArrow", "back_mc", 84, y);
    navigator.instance("NextArrow", "next_mc", 940, y);
}

std::string unitLine(int unit) {
    // `unit` must be at least 1: unit 3 takes the title at index 2.
    return "Unit " + std::to_string(unit) + ": " + std::string(course::kUnitTitles[static_cast<std::size_t>(unit - 1)]);
}

}  // namespace content::section
