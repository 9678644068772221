/*
 * Measures text with pango and uses the widths to place labels, pictures and buttons on symbols. A
 * raw width from the measuring class is padded by textWidth, searched by fittedSize for a size
 * that fits, and handed to art::label by the drawing functions. All measurements share one pango
 * context, created at the first of them. A picture name is looked up in the course source and
 * becomes an image or an emoji placement; image placements refer to files that copyImages puts in
 * the application folder. Buttons are laid out around their own origin, items inside a box
 * measured from its top left corner.
 */
#include "PageArt.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "Sections.h"
#include "controls/WordSoundButtons.h"
#include "stage/TextFormat.h"

namespace content::pageart {

using namespace palette;

namespace {

double tidy(double v) { return std::round(v * 100) / 100; }

constexpr double kSpeakerWidth = 30, kButtonPad = 18;

// The face the renderer lays the course's text in: the course's font, then its stand-in.
const std::string kMeasuredFamily = std::string(stage::kCourseFont) + "," + stage::kFallbackFont;

// One pango context for every measurement, with the metrics the renderer lays text out with:
// unhinted, so a width is the same at every size the stage is drawn at.
class Measure {
public:
    Measure() : fonts_(pango_cairo_font_map_new()), context_(pango_font_map_create_context(fonts_.get())) {
        std::unique_ptr<cairo_font_options_t, decltype(&cairo_font_options_destroy)> options(
            cairo_font_options_create(), &cairo_font_options_destroy);
        cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
        pango_cairo_context_set_font_options(context_.get(), options.get());
        // Rounded positions would make widths grow in steps instead of in proportion to the size,
        // which the first guess in fittedSize relies on.
        pango_context_set_round_glyph_positions(context_.get(), FALSE);
    }

    // The logical width of one line of `text` in the course's font (the renderer's fallback
    // after it), at an absolute size.
    double width(std::string_view text, double size, bool bold) {
        Unref<PangoLayout> layout(pango_layout_new(context_.get()));
        std::unique_ptr<PangoFontDescription, decltype(&pango_font_description_free)> font(
            pango_font_description_new(), &pango_font_description_free);
        pango_font_description_set_family(font.get(), kMeasuredFamily.c_str());
        pango_font_description_set_absolute_size(font.get(), size * PANGO_SCALE);
        pango_font_description_set_weight(font.get(), bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        pango_layout_set_font_description(layout.get(), font.get());
        // The length is passed in bytes because a string_view need not end in a null character.
        pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
        PangoRectangle logical;
        pango_layout_get_extents(layout.get(), nullptr, &logical);
        return static_cast<double>(logical.width) / PANGO_SCALE;
    }

private:
    struct GUnref {
        void operator()(gpointer p) const { g_object_unref(p); }
    };
    template <class T>
    using Unref = std::unique_ptr<T, GUnref>;
    // Must stay declared before context_: members are initialised in declaration order, and the
    // context is created from this map.
    Unref<PangoFontMap> fonts_;
    Unref<PangoContext> context_;
};

Measure& measure() {
    static Measure m;
    return m;
}

}  // namespace

// A little over the measured width: where glyph advances are hinted to whole pixels, a line can
// come out a few points wider than unhinted metrics say.
double textWidth(std::string_view text, double size, bool bold) {
    // A measured 101 becomes 107: 104.03 plus 2, rounded up. Empty text still gives 2, not 0.
    return std::ceil(measure().width(text, size, bold) * 1.03 + 2);
}

// Widths grow almost in proportion to the size: a first guess from one measurement, then whole
// sizes down until the text fits.
double fittedSize(std::string_view text, double width, double largest, double smallest) {
    // If the text takes 1000 at size 100, a width of 290 gives a first guess of 29. The fixed 2
    // points in textWidth weigh more at small sizes, so 29 measures about 292 and the loop settles
    // on 28. At `smallest` the loop stops even when the text is still too wide. `smallest` must
    // not exceed `largest`, as std::clamp requires.
    const double perSize = textWidth(text, 100) / 100;
    double size = std::floor(std::clamp(perSize > 0 ? width / perSize : largest, smallest, largest));
    while (size > smallest && textWidth(text, size) > width) --size;
    return size;
}

double sharedSize(const std::vector<std::string>& texts, double width, double largest, double smallest) {
    double size = largest;
    for (const std::string& t : texts) size = std::min(size, fittedSize(t, width, largest, smallest));
    return size;
}

// Both the placement and the copy take their path from here, so the two stay in step.
std::string imagePath(const Picture& picture) { return "pictures/" + picture.image; }

Json& picture(Symbol& s, const CourseSource& source, std::string_view name, const std::string& word, double cx,
              double cy, double size) {
    // An unknown name throws. Where a picture has both an image and an emoji, the image wins, and
    // `word` is then unused.
    const Picture* found = source.findPicture(name);
    if (!found) throw std::logic_error("the picture set has no picture named \"" + std::string(name) + "\"");
    const Picture& p = *found;
    const double x = tidy(cx - size / 2), y = tidy(cy - size / 2);
    if (!p.image.empty()) return s.image(imagePath(p), x, y, tidy(size), tidy(size));
    return s.picture(p.emoji, word, x, y, tidy(size), tidy(size));
}

void copyImages(const CourseSource& source, const std::filesystem::path& appDir) {
    for (const auto& [name, p] : source.pictures()) {
        if (p.image.empty()) continue;
        const std::filesystem::path to = appDir / imagePath(p);
        std::filesystem::create_directories(to.parent_path());
        // Replaces an existing copy only when the source file is newer.
        std::filesystem::copy_file(source.root() / p.image, to, std::filesystem::copy_options::update_existing);
    }
}

// The gap of 12 must match the one item() leaves between picture and text.
double itemWidth(const Item& item, double size, double pictureSize) {
    double w = item.picture.empty() ? 0 : pictureSize;
    if (!item.text.empty()) w += textWidth(item.text, size) + (item.picture.empty() ? 0 : 12);
    return w;
}

void item(Symbol& s, const CourseSource& source, const Item& it, const Box& box, double size,
          const std::string& align) {
    const double cy = box.y + box.h / 2;
    // The picture is square, so a box narrower than it is high limits it by its width.
    const double side = std::min(box.h, box.w);
    if (it.text.empty()) {
        const double cx = align == "left" ? box.x + side / 2 : box.x + box.w / 2;
        picture(s, source, it.picture, it.picture, cx, cy, side);
        return;
    }
    double textLeft = box.x, textWidthLeft = box.w;
    if (!it.picture.empty()) {
        picture(s, source, it.picture, it.picture, box.x + side / 2, cy, side);
        textLeft += side + 12;
        textWidthLeft -= side + 12;
    }
    // The lower bound follows `size` down: a caller asking for 20 would otherwise give fittedSize
    // a smallest of 26 above its largest.
    const double fitted = fittedSize(it.text, textWidthLeft, size, std::min(size, kMinLabelSize));
    const std::string a = it.picture.empty() ? align : "left";
    // The label is placed by its centre. In a box at x 10, 200 wide and 40 high, the picture takes
    // 40 and the gap 12, so the text has 148 from x 62 and its centre is 136.
    art::label(s, it.text, a == "left" ? textLeft + textWidthLeft / 2 : box.x + box.w / 2, cy,
               a == "left" ? textWidthLeft : box.w, {.size = fitted, .bold = true, .align = a});
}

namespace {
constexpr double kPicturePad = 8;
}  // namespace

// Beside the picture, the room is the width less three pads and a picture of height less two pads,
// which comes to one pad and the height: 132 on a 200 by 60 button.
double pictureButtonRoom(const art::ButtonLook& look, bool stacked) {
    return stacked ? look.width - 2 * kPicturePad : look.width - kPicturePad - look.height;
}

void pictureButton(ModuleFile& m, const std::string& symbol, const CourseSource& source, const Word& word,
                   const art::ButtonLook& look, bool stacked) {
    Symbol& s = m.symbol(symbol);
    art::buttonFace(s, look);
    const double w = look.width, h = look.height, pad = kPicturePad;
    const double room = pictureButtonRoom(look, stacked);
    const double size = fittedSize(word.word, room, look.labelSize, 18);
    if (stacked) {
        // With a height of 100 the picture is 52 high and spans -42 to 10; a label of size 26 is
        // centred at 26.4, below it.
        const double side = h * 0.52;
        picture(s, source, word.picture, word.word, 0, -h / 2 + pad + side / 2, side);
        art::label(s, word.word, 0, h / 2 - pad - size * 0.6, room, {.size = size, .bold = true});
        return;
    }
    const double side = h - 2 * pad;
    picture(s, source, word.picture, word.word, -w / 2 + pad + side / 2, 0, side);
    art::label(s, word.word, -w / 2 + 2 * pad + side + room / 2, 0, room, {.size = size, .bold = true});
}

double wordButtonWidth(const std::string& text) {
    return std::ceil(kSpeakerWidth + textWidth(text, kMinLabelSize) + 3 * kButtonPad);
}

namespace {

// A speaker from `left`: a box, a cone and two sound waves, kSpeakerWidth wide.
void speaker(Symbol& s, double left) {
    s.shape({rect(left, -6, 8, 12, kInk),
             art::polygon({{left + 8, -6}, {left + 18, -13}, {left + 18, 13}, {left + 8, 6}}, kInk),
             art::line({{left + 23, -6}, {left + 26, 0}, {left + 23, 6}}, 3),
             art::line({{left + 28, -11}, {left + 33, 0}, {left + 28, 11}}, 3)});
}

}  // namespace

double wordButton(ModuleFile& m, const std::string& symbol, const std::string& text, std::uint32_t face) {
    const double w = wordButtonWidth(text), h = kWordButtonHeight;
    Symbol& s = m.symbol(symbol);
    art::buttonFace(s, {.width = w, .height = h, .face = face});
    const double left = -w / 2 + kButtonPad;
    speaker(s, left);
    // For text 100 wide the button is 184 wide and the text's room runs from -35 to 83. The
    // label's box is half a pad wider than that room, spreading 4.5 to each side, still inside the
    // edge at 92.
    const double textLeft = left + kSpeakerWidth + kButtonPad / 2;
    const double room = w / 2 - kButtonPad / 2 - textLeft;
    art::label(s, text, textLeft + room / 2, 0, room + kButtonPad / 2, {.size = kMinLabelSize, .bold = true});
    return w;
}

// Numbering changes only what the buttons show; page.words keeps the texts for recordWords.
std::vector<std::string> buttonLabels(const PageContent& page) {
    std::vector<std::string> labels = page.words;
    if (page.numbered)
        for (std::size_t n = 0; n < labels.size(); ++n) labels[n] = std::to_string(n + 1);
    return labels;
}

double speakerButton(ModuleFile& m, const std::string& symbol, std::uint32_t face) {
    const double w = kSpeakerWidth + 2 * kButtonPad;
    Symbol& s = m.symbol(symbol);
    art::buttonFace(s, {.width = w, .height = kWordButtonHeight, .face = face});
    speaker(s, -kSpeakerWidth / 2);
    return w;
}

void recordWords(Recordings& recordings, const ModuleFile& m, std::string_view folder,
                 const std::vector<std::string>& words, int firstFile) {
    // Paths and words are paired by index, so their order must be the button order.
    const std::vector<std::string> files =
        controls::numberedWordSounds(folder, firstFile, static_cast<int>(words.size()));
    for (std::size_t n = 0; n < words.size(); ++n) recordings.add(m, files[n], words[n]);
}

void title(Symbol& page, const std::string& instruction, int unit, double indent) {
    // Moving the centre by half the indent keeps the right edge in place: an indent of 90 narrows
    // the line to 850 and shifts its centre by 45.
    const double width = 940 - indent, cx = art::kStageWidth / 2 + indent / 2;
    art::label(page, instruction, cx, 134, width, {.size = fittedSize(instruction, width, 34), .bold = true});
    art::label(page, section::unitLine(unit), cx, 176, width, {.size = 26, .color = kBerry});
}

}  // namespace content::pageart
