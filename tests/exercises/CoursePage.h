// A single-choice page from the course's own module file: the row's module loaded through the
// shell, its navigator turned with the next button to the page, and helpers that read the page's
// clips and the sounds it starts.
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

#include "app/CoursePages.h"
#include "course/ModuleTree.h"
#include "exercises/PagePlan.h"
#include "exercises/choice/ChoiceCatalogue.h"
#include "exercises/choice/SingleChoice.h"
#include "stage/Stage.h"
#include "support/Harness.h"

namespace choicetest {

class CoursePage {
public:
    using Files = std::vector<std::string>;

    explicit CoursePage(std::filesystem::path appDir = support::courseAppDir()) : h(std::move(appDir)) {}

    // Loads the row's module and turns the navigator to the row's page; the caller checks where it
    // stands (`navigatorFrame`) in its own terms.
    void open(const exercises::ChoicePage& row) {
        row_ = &row;
        app::registerCoursePages(h.stage().classes());
        h.load(course::unitSectionPath(row.unit, std::string(row.section)));
        for (int n = 0; n < index(); ++n) h.click("loader/container_mc/next_mc");
        path_ = "loader/container_mc/" + std::string(row.className);
    }

    const exercises::ChoicePage& row() const { return *row_; }
    // The navigator frame the row's page stands on in the page plan, less one.
    int index() const {
        const exercises::PlannedPage* planned = exercises::plannedPageOf(row_);
        return planned ? planned->frame - 1 : -1;
    }
    int navigatorFrame() { return h.find("loader/container_mc").currentFrame(); }
    const std::string& path() const { return path_; }

    stage::Clip& page() { return h.find(path_); }
    stage::Clip& at(const std::string& name) { return h.find(path_ + "/" + name); }
    stage::Clip& ch(int q, int c) { return at(exercises::choiceName(q, c)); }
    stage::Clip& selector(int q) { return at(exercises::selectorName(static_cast<std::uint32_t>(q))); }
    stage::Clip& word(int n) { return at("word" + std::to_string(n)); }

    // The open popup the page holds in `fullAnswer` (good) or `feedBack`, while it stands on the
    // page; the page names neither.
    stage::Clip* heldPopup(bool good) {
        const auto* script = page().script<exercises::SingleChoice>();
        if (!script) {
            ADD_FAILURE() << support::describe(&page()) << " does not run the single-choice page";
            throw std::runtime_error("no page script");
        }
        stage::Clip* held = (good ? script->fullAnswer : script->feedBack).get();
        return held && held->parent() == &page() ? held : nullptr;
    }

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

    support::Harness h;

private:
    const exercises::ChoicePage* row_ = nullptr;
    std::string path_;
};

}  // namespace choicetest
