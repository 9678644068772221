/*
 * Supplies the drawing, title line and arrow buttons that hosted modules have in common, keeping
 * no state beyond one constant table.
 */
#include "Sections.h"

namespace content::section {

using namespace palette;

namespace {
constexpr std::array<art::Drawing, 12> kPlaceholders{{{art::ball, kBerry},
                                                      {art::house, kSun},
                                                      {art::cat, kSky},
                                                      {art::flower, kBerry},
                                                      {art::bus, kSun},
                                                      {art::tree, kLeaf},
                                                      {art::kite, kBerry},
                                                      {art::dog, kSun},
                                                      {art::lion, kSun},
                                                      {art::gift, kSky},
                                                      {art::apple, kBerry},
                                                      {art::hat, kSky}}};
}  // namespace

// The index wraps round the twelve drawings: unit 10 of section 1 asks for 13 and gets entry 1,
// the house.
art::Drawing placeholder(int i) { return kPlaceholders[static_cast<std::size_t>(i) % kPlaceholders.size()]; }

// Defines both arrow symbols before placing them, so one call serves a whole module; 84 and 940
// lie equally far from the panel's middle at 512.
void addPageButtons(ModuleFile& module, Symbol& navigator, double y) {
    art::arrowButton(module, "BackArrow", art::Arrow::Back);
    art::arrowButton(module, "NextArrow", art::Arrow::Next);
    navigator.instance("BackArrow", "back_mc", 84, y);
    navigator.instance("NextArrow", "next_mc", 940, y);
}

// Units count from 1 and titles from 0: unit 3 reads entry 2.
std::string unitLine(int unit) {
    return "Unit " + std::to_string(unit) + ": " + std::string(course::kUnitTitles[static_cast<std::size_t>(unit - 1)]);
}

}  // namespace content::section
