// The text of a clip: static text set from code, or an input field that takes typed text while it
// has the keyboard focus.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "stage/Geometry.h"
#include "stage/TextFormat.h"

namespace stage {

class TextField {
public:
    const std::string& text() const { return text_; }
    // Sets the text from code; an input field's limit applies to typing only.
    void setText(std::string utf8);
    const TextFormat& format() const { return format_; }
    void setFormat(const TextFormat& f);

    double width() const { return width_; }
    double height() const { return height_; }
    void setSize(double w, double h);

    bool input() const { return input_; }
    void setInput(bool on);
    // Characters (not bytes) an input field takes by typing; 0: no limit.
    int maxChars() const { return maxChars_; }
    void setMaxChars(int n);
    bool selectable() const { return selectable_; }
    void setSelectable(bool on);
    bool multiline() const { return multiline_; }
    void setMultiline(bool on);

    // Typing into a focused input field: appends as many characters as the limit leaves room for.
    // Characters that show nothing (control and format characters) are dropped, but for a line
    // break in a multiline field.
    void type(std::string_view utf8);
    // Removes the last character.
    void backspace();

    std::uint64_t revision() const { return revision_; }

    // Where the renderer last drew the text, caret included, in the field's coordinates: ink may
    // reach beyond the field's box (a long single line, wrapped lines below it), and a change to the
    // field must mark that area too. Empty until it is drawn; a measurement, so set on a const field.
    const std::optional<Rect>& drawnExtent() const { return drawnExtent_; }
    void setDrawnExtent(const Rect& extent) const { drawnExtent_ = extent; }

private:
    std::string text_;
    TextFormat format_;
    double width_ = 100, height_ = 30;
    bool input_ = false;
    int maxChars_ = 0;
    bool selectable_ = false;
    bool multiline_ = false;
    std::uint64_t revision_ = 0;
    mutable std::optional<Rect> drawnExtent_;
};

}  // namespace stage
