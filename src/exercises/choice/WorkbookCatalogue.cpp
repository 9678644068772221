/*
 * Holds the workbook's single-choice pages as compile-time data, one `rows::page` call per page.
 * The columns give the module and class name, the number of questions and of choices in each, the
 * right choices as digits, the highlight and sound settings, the shared popup point and, on some
 * pages, the word sounds. `choicePagesOf` cuts out one unit's run of rows, the page plan keeps
 * pointers to them, and `SingleChoice` runs on the row it is given. A unit's rows must therefore
 * stay together, and the answer string needs one digit per question, none above the number of
 * choices.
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
using namespace catalogue;

// Every workbook page locks the check button on a full right answer, the `Settings` default.
constexpr std::array kPages{
    // unit 1
    page(1, kWb, "Symbol1copy9_36", 4, 2, "1112", {7, Top, None}, {54, 85}),
    page(1, kWb, "exe_a2_9", 4, 2, "1121", {9, Top, None}, {-18, -3}),
    page(1, kWb, "exe_b_15", 3, 3, "113", {9, Top, None}, {-14.5, -15}),
    page(1, kWb, "exe_d_16", 4, 2, "1222", {7, Top, None}, {-14.5, -23}),
    // unit 2
    page(2, kWb, "exe_e_31", 4, 2, "1211", {9, Top, None}, {-13.55, -32.95}),
    page(2, kWb, "exe_j_35", 4, 2, "1121", {7, Bottom, None}, {-14, -32}),
    page(2, kWb, "exe_phonics_ccopy_45", 3, 2, "211", {5, Bottom, Channel}, {-14.85, -15.9},
         words("workBook", 0, 4, 4)),
    // unit 3
    page(3, kWb, "exe_b_17", 4, 2, "2111", {7, Top, None}, {-14.85, -16.4}),
    page(3, kWb, "exe_d_19", 3, 3, "212", {7, Top, None}, {-14.4, -22.9}),
    page(3, kWb, "exe_e_20", 4, 2, "1221", {7, Top, None}, {-13.9, -32.95}),
    page(3, kWb, "exe_phonics_a_21", 5, 3, "11132", {7, Top, All}, {-14.05, -100}),
    page(3, kWb, "exe_phonics_b_24", 2, 2, "22", {5, Bottom, None}, {-17.05, -3.5}),
    page(3, kWb, "exe_phonics_c_27", 4, 2, "1121", {8, Top, All}, {-14.9, -16.45}, words("workBook", 0, 5, 5)),
    page(3, kWb, "exe_phonics_ccopy_30", 3, 2, "112", {7, Top, All}, {-14.9, -16.45}),
    // unit 4
    page(4, kWb, "exe_phonics_acopy_53", 3, 4, "421", {8, Three, None}, {-14.05, -99.9}),
    page(4, kWb, "exe_phonics_ccopy_55", 3, 2, "111", {5, Bottom, Channel}, {-14.85, -15.9},
         words("workBook", 0, 4, 4)),
    // unit 5
    page(5, kWb, "exe_a2_9", 6, 3, "111212", {7, Top, None}, {-17.3, -3.3}),
    page(5, kWb, "exe_e_36", 4, 2, "1111", {7, Top, None}, {-14.15, -32.95}),
    page(5, kWb, "exe_phonics_a_43", 5, 2, "12121", {5, Bottom, None}, {-14.05, -100.2}),
    // unit 6: this page's recordings live under the lower-case folder name
    page(6, kWb, "Symbol1copy9_39", 3, 3, "321", {10, Top, None}, {54, 85}, words("workbook", 0, 4, 4)),
    page(6, kWb, "exe_phonics_a_36", 4, 2, "2121", {9, Top, None}, {-14, -100}),
    // unit 7: exe_phonics_a_32 places word4 but has only four recordings, so word4 stays inert
    page(7, kWb, "exe_a2copy2_18", 4, 3, "1231", {7, Three, None}, {-17.1, -2.95}),
    page(7, kWb, "exe_phonics_a_32", 3, 3, "121", {7, Bottom, Channel}, {-14.05, -99.95}, words("workBook", 0, 4, 5)),
    page(7, kWb, "exe_phonics_acopy2_31", 4, 3, "2123", {7, Three, None}, {-14.05, -99.9}),
    // unit 8
    page(8, kWb, "exe_b_9", 4, 2, "1221", {7, Top, None}, {-14.9, -15.95}),
    page(8, kWb, "exe_d_15", 5, 2, "12211", {9, Top, None}, {-14.75, -22.25}),
    page(8, kWb, "exe_ecopy2_17", 4, 2, "1222", {7, Top, None}, {-14.15, -31.95}),
    page(8, kWb, "exe_ecopy_18", 4, 2, "1212", {9, Top, None}, {-14.15, -32.95}),
    page(8, kWb, "exe_phonics_b_24", 4, 3, "3221", {7, Top, All}, {-17.35, -3.4}, words("workBook", 0, 5, 5)),
    // unit 9: Symbol1copy3_38 plays the unit's recordings 4 to 10, exe_phonics_a_29 those of 0 to 3
    page(9, kWb, "Symbol1copy2_37", 3, 2, "112", {7, Top, None}, {53, 85}),
    page(9, kWb, "Symbol1copy3_38", 6, 2, "121212", {5, Bottom, None}, {55, 85}, words("workBook", 4, 7, 7)),
    page(9, kWb, "Symbol1copy9_35", 3, 4, "331", {8, Top, None}, {53, 85}),
    page(9, kWb, "exe_b_19", 4, 2, "1222", {9, Top, None}, {-15, -17}),
    page(9, kWb, "exe_e_25", 4, 2, "1212", {7, Three, None}, {-14.05, -33}),
    page(9, kWb, "exe_phonics_a_29", 3, 2, "112", {5, Bottom, None}, {-15, -100}, words("workBook", 0, 4, 4)),
    // unit 10
    page(10, kWb, "exe_a2copy2_47", 4, 2, "1121", {7, Three, None}, {-17.1, -2.95}),
    page(10, kWb, "exe_a2copy3_50", 8, 2, "21122111", {7, Three, None}, {-17.1, -2.95}),
    page(10, kWb, "exe_a2copy4_57", 4, 2, "2112", {7, Three, None}, {-17.1, -2.95}),
    page(10, kWb, "exe_a2copy_49", 6, 2, "112121", {7, Three, None}, {-17.1, -2.95}),
};

}  // namespace

// The view and pointers taken from it hold for the whole run, as the array is static. To read a
// row, take unit 3's `exe_phonics_a_21`: "11132" answers five questions of three choices, the
// fourth with choice 3 and the fifth with choice 2; its highlights show frame 7, and sounds stop
// at answer, check and try-again. In unit 9, `words("workBook", 4, 7, 7)` makes word0 play
// word4.mp3 and word6 play word10.mp3. A row's place in the list does not give its frame, because
// the plan sorts these pages together with those of other kinds.
std::span<const ChoicePage> workbookPages() { return kPages; }

}  // namespace exercises
