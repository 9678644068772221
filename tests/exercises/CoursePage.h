// A single-choice page from the course's own module file, reached through its navigator as any
// planned page is, with helpers that read the page's clips, its popups and the sounds it starts.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "exercises/PagePlan.h"
#include "exercises/choice/ChoiceCatalogue.h"
#include "exercises/choice/SingleChoice.h"
#include "stage/Stage.h"
#include "support/ExercisePageDriver.h"
#include "support/Harness.h"

namespace choicetest {

class CoursePage {
public:
    using Files = std::vector<std::string>;

    explicit CoursePage(std::filesystem::path appDir = support::courseAppDir()) : d(std::move(appDir)) {}

    // Loads the row's module and turns the navigator to the row's page; fails the test and throws
    // when the row is not planned or its page does not show on its frame running the engine.
    void open(const exercises::ChoicePage& row) {
        row_ = &row;
        const exercises::PlannedPage* planned = exercises::plannedPageOf(&row);
        if (!planned) {
            ADD_FAILURE() << "unit " << row.unit << " " << row.section << " " << row.className << " is not planned";
            throw std::runtime_error("page not planned");
        }
        d.open(*planned);
        engine();
    }

    const exercises::ChoicePage& row() const { return *row_; }
    // The navigator frame the row's page stands on in the page plan, less one.
    int index() const {
        const exercises::PlannedPage* planned = exercises::plannedPageOf(row_);
        return planned ? planned->frame - 1 : -1;
    }
    int navigatorFrame() { return h.find("loader/container_mc").currentFrame(); }
    const std::string& path() const { return d.path(); }

    stage::Clip& page() { return d.page(); }
    stage::Clip& at(const std::string& name) { return d.at(name); }
    stage::Clip& ch(int q, int c) { return at(exercises::choiceName(q, c)); }
    stage::Clip& selector(int q) { return at(exercises::selectorName(static_cast<std::uint32_t>(q))); }
    stage::Clip& word(int n) { return at("word" + std::to_string(n)); }
    exercises::SingleChoice& engine() { return d.script<exercises::SingleChoice>(); }

    // The popup the page shows: Good or Wrong.
    stage::Clip* popup(bool good) { return d.popup(good ? support::Popup::Good : support::Popup::Wrong); }

    std::size_t mark() { return h.audio().voices().size(); }
    Files startedSince(std::size_t from) { return h.audio().startedSince(from); }
    std::string wordFile(std::string_view folder, int k) const {
        return "contents/mainScenes/units/unit" + std::to_string(row_->unit) + "/sounds/" + std::string(folder) +
               "/word" + std::to_string(k) + ".mp3";
    }
    bool isPlaying(const std::string& file) {
        const Files now = h.playing();
        return std::find(now.begin(), now.end(), file) != now.end();
    }

    support::ExercisePageDriver d;
    support::Harness& h = d.h;

private:
    const exercises::ChoicePage* row_ = nullptr;
};

}  // namespace choicetest
