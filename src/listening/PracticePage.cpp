/*
 * Ties each row of the practice table to the page class it names and registers a factory for it.
 * On frame 1 such a page stops its clip, rebuilds its sound list from its row and wires its word
 * buttons through the shared word-sound base. The rows are static data, so pages and factories
 * hold references to them instead of copies.
 */
#include "listening/PracticePage.h"

#include <array>
#include <memory>
#include <string>

#include "course/ModuleTree.h"
#include "listening/Listening.h"

namespace listening {

namespace {

constexpr std::string_view kSoundFolder = "pracrice";

// Every press first silences the whole application; the release rescales the button released over.
exercises::WordSoundSettings settingsOf(const PracticeRow& row) {
    return {.pressScale = row.pressScale,
            .releaseScale = row.releaseScale,
            .numberReading = exercises::NumberReading::AllDigits,
            .stopAllFirst = true,
            .releaseTarget = exercises::ReleaseTarget::ReleasedOver};
}

template <class Page>
std::unique_ptr<stage::Script> make(const PracticeRow& row) {
    return std::make_unique<Page>(row);
}

struct ClassEntry {
    std::string_view className;
    std::unique_ptr<stage::Script> (*factory)(const PracticeRow&);
};
constexpr std::array<ClassEntry, 9> kClasses{{
    {"practice1_6", &make<practice1_6>},
    {"practice2_14", &make<practice2_14>},
    {"practice2_17", &make<practice2_17>},
    {"practice2_19", &make<practice2_19>},
    {"practice2_20", &make<practice2_20>},
    {"practice2_21", &make<practice2_21>},
    {"practice2_23", &make<practice2_23>},
    {"practice2_24", &make<practice2_24>},
    {"practice2_30", &make<practice2_30>},
}};

// Runs at compile time for the check below and again at registration; a name outside the table
// gives null.
constexpr const ClassEntry* classOf(std::string_view className) {
    for (const ClassEntry& c : kClasses)
        if (c.className == className) return &c;
    return nullptr;
}

constexpr bool everyRowHasItsClass() {
    for (const PracticeRow& row : kPracticePages)
        if (!classOf(row.className)) return false;
    return true;
}
// This is what lets the registration dereference the lookup without a null test.
static_assert(everyRowHasItsClass(), "a practice row names a class without a page class");

}  // namespace

std::vector<std::string> practiceSounds(const PracticeRow& row) {
    // Unit 2's second page has first file 7 and five buttons, so word0 plays file 7 and word4
    // plays file 11.
    return exercises::numberedWordSounds(kSoundFolder, row.firstFile, row.buttons);
}

PracticePage::PracticePage(const PracticeRow& row) : exercises::WordSoundButtons(settingsOf(row)), row_(row) {}

void PracticePage::onFrame(int frame) {
    if (frame != 1) return;
    clip().stop();
    resetWordSounds();
    soundArray = practiceSounds(row_);
    init();
}

void PracticePage::init() { wireWordButtons(clip()); }

void registerPracticePages(stage::ClassRegistry& classes) {
    for (const PracticeRow& row : kPracticePages) {
        const auto factory = classOf(row.className)->factory;
        // A unit's two pages share one section path, so the class name is what tells them apart.
        classes.add(course::unitSectionPath(row.unit, "practice"), std::string(row.className),
                    [&row, factory] { return factory(row); });
    }
}

}  // namespace listening
