/*
 * Holds the line-matching pages as a table built at compile time. A row is put together in two
 * steps: the drag part comes from the same helper that makes the plain placement rows, then the
 * connector, occupancy and word-sound settings are laid over it. The table has static storage, so
 * a page can keep a reference to its row for as long as it lives.
 */
#include "exercises/drag/LineCatalogue.h"

#include <array>

#include "exercises/common/CatalogueSections.h"

namespace exercises {

namespace {

using enum DragHandlers;

using namespace catalogue;

constexpr std::uint32_t kGrey = 0x999999;
constexpr std::uint32_t kGreen = 0x009900;
constexpr std::uint32_t kDarkGreen = 0x006600;

// Every page's settings but its word sounds: `Good` and `Wrong` at one point, no placed look, and
// `lockCheckBtn` off on all of them.
constexpr LinePage page(int unit, std::string_view section, std::string_view className, int items,
                        DragHandlers handlers, std::uint32_t lineColor, std::size_t lineDepth, PopupPos popupPos,
                        bool occupancy, PlacedClips placedD, std::optional<LineWordSounds> wordSounds = std::nullopt) {
    LinePage p;
    // Assigns only the `DragPage` part of the row, and all of it. The fields set below must
    // therefore come after: an earlier `handlers` would be overwritten with the `CheckWords` that
    // `placementPage` leaves there.
    static_cast<DragPage&>(p) = placementPage(unit, section, className, items, popupPos, false);
    p.handlers = handlers;
    p.lineColor = lineColor;
    p.lineDepth = lineDepth;
    p.occupancy = occupancy;
    p.placedD = placedD;
    p.wordSounds = wordSounds;
    return p;
}

// Named values for `occupancy`, so that a row reads as one item per target or as targets that
// several items may share.
constexpr bool kOccupied = true;
constexpr bool kShared = false;  // targets without occupancy

// The two numbers in `LineWordSounds` are first file and count, not first and last: {"workBook",
// 5, 7} gives "word0" to "word6" the files word5.mp3 to word11.mp3. The pair before it, `placedD`,
// counts the same way, so {1, 2} means "d1" and "d2". The folder becomes part of a path, and
// "workbook" and "workBook" are different strings, so keep the case of each row.
constexpr std::array kPages{
    // unit 1
    page(1, kWb, "exe_e_18", 3, CheckWords, kGrey, 12, {-14, -33}, kOccupied, {0, 3}),
    page(1, kWb, "exe_phonics_b_50", 4, CheckWords, kGrey, 10, {-17.5, -3}, kOccupied, {1, 1},
         LineWordSounds{"workbook", 0, 5}),
    page(1, kWb, "exe_phonics_c_53", 2, CheckWords, kGrey, 7, {-15, -16}, kOccupied, {1, 1}),
    // unit 3
    page(3, kWb, "exe_a2_9", 2, CheckWords, kGrey, 7, {-16.9, -3.4}, kShared, {1, 2}),
    // unit 4
    page(4, kRev, "exe_d_28", 5, CheckAnswer, kGreen, 8, {-14.7, -15.95}, kOccupied, {0, 5}),
    page(4, kWb, "exe_b_19", 8, CheckWords, kGrey, 7, {-14.9, -16.4}, kShared, {0, 1}),
    page(4, kWb, "exe_bcopy2_28", 4, CheckAnswer, kGrey, 6, {-14.7, -15.95}, kOccupied, {0, 1}),
    page(4, kWb, "exe_phonics_a_51", 2, CheckAnswer, kGrey, 10, {-14.05, -100.05}, kOccupied, {0, 1}),
    page(4, kWb, "exe_phonics_ccopy2_62", 6, CheckAnswer, kGrey, 16, {-14.7, -15.95}, kOccupied, {0, 1},
         LineWordSounds{"workBook", 5, 7}),
    // unit 5
    page(5, kWb, "exe_ecopy2_37", 4, CheckAnswer, kGrey, 8, {-14.05, -33}, kOccupied, {0, 4}),
    page(5, kWb, "exe_phonics_b_48", 4, CheckAnswer, kGrey, 8, {-17.4, -3.45}, kOccupied, {0, 4}),
    // unit 6
    page(6, kRev, "exe_d_22", 5, CheckAnswer, kGreen, 12, {-14.7, -15.95}, kOccupied, {0, 1}),
    page(6, kRev, "exe_dcopy_17", 10, CheckAnswer, kGreen, 14, {-14.7, -15.95}, kOccupied, {0, 1}),
    page(6, kWb, "exe_d_27", 5, CheckWords, kGrey, 11, {-15, -23}, kOccupied, {0, 1}),
    // unit 7
    page(7, kAct, "exe_a2_19", 4, CheckAnswer, kDarkGreen, 16, {-17.1, -3.75}, kOccupied, {0, 1},
         LineWordSounds{"activities", 0, 7}),
    page(7, kRev, "exe_dcopy2_19", 4, CheckAnswer, kDarkGreen, 9, {-14.7, -15.95}, kOccupied, {0, 1}),
    page(7, kWb, "exe_phonics_ccopy2_37", 8, CheckAnswer, kGrey, 22, {-14.7, -15.95}, kOccupied, {0, 1},
         LineWordSounds{"workBook", 6, 9}),
    // unit 8
    page(8, kWb, "exe_phonics_a_19", 5, CheckAnswer, kGrey, 15, {-14.25, -100}, kOccupied, {0, 4}),
    // unit 9
    page(9, kRev, "exe_d_47", 4, CheckAnswer, kGreen, 10, {-14.7, -15.95}, kOccupied, {0, 1}),
    page(9, kWb, "exe_d_21", 4, CheckWords, kGrey, 9, {-15, -23}, kOccupied, {0, 1}),
    page(9, kWb, "exe_f_27", 4, CheckWords, kGrey, 9, {-15, -33}, kOccupied, {0, 1}),
    // unit 10
    page(10, kWb, "exe_phonics_ccopy2_62", 3, CheckAnswer, kGrey, 10, {-14.7, -15.95}, kOccupied, {0, 1},
         LineWordSounds{"workBook", 0, 4}),
    page(10, kWb, "exe_phonics_ccopy_58", 3, CheckAnswer, kGrey, 8, {-14.7, -15.95}, kOccupied, {0, 1}),
};

}  // namespace

// A view of the static table, valid for the whole run of the program.
std::span<const LinePage> linePages() { return kPages; }

}  // namespace exercises
