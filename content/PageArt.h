// Drawing what the content source says on a page: a picture name as the picture font's emoji (its
// word the fallback) or the publisher's own image, an item of the source (a word or sentence, a
// picture, or both) fitted into a box, and word-sound buttons labelled with what they say.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "Art.h"
#include "CourseSource.h"

namespace content::pageart {

// The smallest text a choice or a word button carries: the size of the menu's unit titles.
inline constexpr double kMinLabelSize = 26;

// The width `text` takes at `size` in the course's font, as pango lays it out for the renderer, a
// little over rather than under.
double textWidth(std::string_view text, double size, bool bold = true);
// The largest size up to `largest` at which `text` fits `width`, never below `smallest`.
double fittedSize(std::string_view text, double width, double largest, double smallest = kMinLabelSize);
// The one size for every text of a page's set: the largest at which the longest fits `width`.
double sharedSize(const std::vector<std::string>& texts, double width, double largest, double smallest);

// The picture `name` in a size × size box centred on (cx, cy); where the picture font lacks it,
// `word` shows in a frame instead.
Json& picture(Symbol& s, const CourseSource& source, std::string_view name, const std::string& word, double cx,
              double cy, double size);

// Where a publisher's image lands in the application folder.
std::string imagePath(const Picture& picture);
// Copies the publisher's own images into the application folder, where the modules find them.
void copyImages(const CourseSource& source, const std::filesystem::path& appDir);

struct Box {
    double x, y, w, h;
};
// An item drawn inside `box`: a picture alone fills its height, a text alone is centred, a
// picture and a text stand side by side. Text at `size` at most; `align` "left" or "center".
void item(Symbol& s, const CourseSource& source, const Item& item, const Box& box, double size,
          const std::string& align = "center");
// The width an item needs at `size`, its picture drawn `pictureSize` tall.
double itemWidth(const Item& item, double size, double pictureSize);

// A button centred on its origin with the word's picture and the word: the picture above the
// word when `stacked`, else to its left. The label is the word alone, as its recording says it.
void pictureButton(ModuleFile& m, const std::string& symbol, const CourseSource& source, const Word& word,
                   const art::ButtonLook& look, bool stacked);
// The width a picture button's word has.
double pictureButtonRoom(const art::ButtonLook& look, bool stacked);

// A word-sound button centred on its origin, `height` tall: a speaker and the text it plays.
// Returns its width.
inline constexpr double kWordButtonHeight = 54;
double wordButton(ModuleFile& m, const std::string& symbol, const std::string& text, std::uint32_t face);
double wordButtonWidth(const std::string& text);
// What each word-sound button of a page shows: its text, or on a numbered page its number from 1.
std::vector<std::string> buttonLabels(const PageContent& page);
// A word-sound button with the speaker alone, for a page whose answer is what the button says
// (a word to write, a word to choose). Returns its width.
double speakerButton(ModuleFile& m, const std::string& symbol, std::uint32_t face);

// Records what each word-sound button of a page says: button n plays "sounds/" + folder +
// "/word" + (firstFile + n) + ".mp3", as the page's buttons name it.
void recordWords(Recordings& recordings, const ModuleFile& m, std::string_view folder,
                 const std::vector<std::string>& words, int firstFile = 0);

// No picture of an exercise page is drawn smaller than this, in stage points.
inline constexpr double kSmallestPicture = 44;

// A page's instruction and its unit's line at the top of an exercise page; `indent` leaves room
// at the left for a word-sound button that says the instruction.
void title(Symbol& page, const std::string& instruction, int unit, double indent = 0);

}  // namespace content::pageart
