/*
 * Holds the single-choice pages of the activities and review modules as compile-time data.
 * `rows::page` fills the common fields of a row, and the small wrappers below change a copy of it
 * for the few pages that deviate. The finished rows are read by the page plan, which points to
 * them, and by `SingleChoice`, which takes its questions, answers, highlights and popup points
 * from them.
 */
#include <array>

#include "exercises/choice/CatalogueRows.h"
#include "exercises/common/CatalogueSections.h"

namespace exercises {

namespace {

using enum SelectorDepth;
using enum SoundStopMode;
using rows::page;
using rows::words;

// A page with a fourth row of `choices` choices that is placed but never wired or judged.
constexpr ChoicePage withInertRow(ChoicePage p, int choices) {
    // `questions` stays as it was, which is what keeps the engine's loops off the extra row. For
    // `exe_dcopy_14`, with three questions, the extra row is question 4 and has two choices.
    p.inertRowChoices = choices;
    return p;
}

// Unit 3's page whose highlights are instances of the round `Selector3`.
constexpr ChoicePage withSelector3(ChoicePage p) {
    // Frame and depth from the settings still apply to this clip: on `exe_d_29` it shows frame 6
    // and goes in at child index 0.
    p.selectorClip = "Selector3";
    return p;
}

// Unit 10's review page: highlights keep their own size, and `Wrong` opens 0.1 right of `Good`.
constexpr ChoicePage unfittedWithWrongAt(ChoicePage p, PopupPos wrongPos) {
    // Without fitting, a click moves the highlight to the choice but leaves its width and height
    // alone. `page` has put both popups on one point, so only the second needs replacing here.
    p.selectorFit = false;
    p.wrongPos = wrongPos;
    return p;
}

using namespace catalogue;

// Reading the first row: two questions of two choices, choice 2 right in both; highlights show
// frame 6 on top; sounds stop at every moment; `false` leaves the check button enabled after a
// full right answer. Keep a module's rows together, or `choicePagesOf` returns only the first run.
// The answer string needs one digit per question, since a question without one can't be judged
// right. In `words("review", 5, 4, 4)`, word0 to word3 play word5.mp3 to word8.mp3.
constexpr std::array kPages{
    // unit 1
    page(1, kAct, "exe_a2_21", 2, 2, "22", {6, Top, All, false}, {-17.5, -3}),
    page(1, kRev, "exe_a_10", 4, 2, "1121", {6, Top, All}, {-14, -100}),
    page(1, kRev, "exe_d_20", 3, 2, "211", {5, Bottom, All}, {-14, -14}, words("review", 5, 4, 4)),
    withInertRow(page(1, kRev, "exe_dcopy_14", 3, 2, "221", {5, Bottom, All}, {-14, -14}, words("review", 0, 5, 5)), 2),
    // unit 2
    page(2, kAct, "exe_d_35", 4, 2, "1221", {6, Three, None}, {-14.5, -23}),
    page(2, kAct, "exe_dcopy_37", 5, 2, "22112", {6, Three, None}, {-14.5, -23}),
    page(2, kRev, "exe_d_18", 2, 2, "21", {6, Bottom, All}, {-15.3, -16.05}),
    // unit 3
    page(3, kAct, "exe_a1_9", 6, 3, "132123", {6, Top, All}, {-14, -100}),
    page(3, kAct, "exe_a2_25", 4, 2, "1221", {6, Top, All}, {-17.4, -2.95}),
    page(3, kAct, "exe_b_27", 2, 2, "21", {6, Top, All}, {-14.9, -16.45}),
    withSelector3(page(3, kAct, "exe_d_29", 4, 2, "2112", {6, Bottom, All}, {-14.15, -22.9})),
    page(3, kRev, "exe_d_44", 6, 2, "211212", {6, Top, All}, {-15.4, -16.4}),
    // unit 4
    page(4, kAct, "exe_a1_9", 2, 2, "11", {6, Three, None}, {-14.05, -100.25}),
    page(4, kRev, "exe_dcopy2_38", 2, 2, "21", {5, Bottom, Channel}, {-14.85, -15.9}, words("review", 0, 5, 5)),
    page(4, kRev, "exe_dcopy3_44", 2, 2, "21", {5, Bottom, Channel}, {-14.85, -15.9}, words("review", 5, 3, 3)),
    page(4, kRev, "exe_dcopy_36", 4, 2, "2212", {6, Three, None}, {-14.7, -16.95}),
    // unit 5
    page(5, kAct, "exe_a2_27", 4, 2, "1212", {5, Bottom, Channel}, {-17.4, -2.95}, words("activities", 0, 5, 5)),
    page(5, kAct, "exe_b_33", 3, 2, "221", {6, Top, All}, {-14.9, -15.95}),
    page(5, kRev, "exe_d_35", 4, 2, "1212", {5, Bottom, Channel}, {-14.9, -16.6}, words("review", 0, 5, 5)),
    // unit 6
    page(6, kAct, "exe_a1_9", 4, 2, "1212", {2, Top, All, false}, {-14, -100}),
    page(6, kAct, "exe_a2_19", 4, 3, "1211", {2, Top, All, false}, {-17.4, -3}, words("activities", 0, 5, 5)),
    page(6, kAct, "exe_b_24", 3, 2, "121", {5, Bottom, None}, {-14.85, -15.9}),
    // unit 7
    page(7, kAct, "exe_a2copy_26", 3, 2, "111", {6, Three, None}, {-17.35, -3}),
    page(7, kRev, "exe_a_10", 4, 3, "1232", {6, Three, None}, {-14.65, -99.85}),
    // unit 8
    page(8, kAct, "exe_a1_9", 3, 2, "112", {5, Bottom, None}, {-14.05, -100}),
    page(8, kAct, "exe_a2_21", 2, 2, "11", {5, Bottom, Channel}, {-17.55, -3},
         words("activities", 0, 3, 3, 1.35, 1.27)),
    page(8, kAct, "exe_b_24", 2, 2, "12", {6, Top, All}, {-14.9, -15.95}),
    // unit 9
    page(9, kAct, "exe_a1_9", 2, 2, "11", {5, Bottom, None}, {-14, -100}),
    page(9, kAct, "exe_b_25", 2, 2, "21", {6, Bottom, None}, {-14.85, -15.9}),
    page(9, kRev, "exe_dcopy2_52", 4, 2, "2112", {5, Bottom, None}, {-14, -17}, words("review", 0, 5, 5, 1.1, 1.2)),
    page(9, kRev, "exe_dcopy_17", 4, 2, "1211", {6, Bottom, None}, {-14.85, -15.9}),
    // unit 10
    page(10, kAct, "exe_a1_9", 3, 2, "212", {2, Three, None}, {-14.1, -100.25}),
    withInertRow(page(10, kAct, "exe_a1copy_20", 3, 3, "211", {2, Bottom, Channel}, {-14.05, -99.95},
                      words("activities", 0, 5, 5)),
                 3),
    page(10, kAct, "exe_a2copy_23", 6, 2, "121212", {5, Bottom, None}, {-17.35, -4}),
    unfittedWithWrongAt(page(10, kRev, "exe_a_10", 4, 2, "1212", {11, Three, None}, {-13.9, -100.05}),
                        {-13.8, -100.05}),
};

}  // namespace

// The array has static storage, so the row pointers kept by the plan and the page factories stay
// valid for the whole run.
std::span<const ChoicePage> activitiesReviewPages() { return kPages; }

}  // namespace exercises
