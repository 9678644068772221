// The push-button control: a face with a centred label, a size and a text format, made from code.
// The face lightens under the pointer and darkens while pressed.
#pragma once

#include <memory>
#include <string>

#include "stage/Clip.h"

namespace stage {

class PushButton : public Clip {
public:
    // Made by `make`, so that the button can wire its own face feedback.
    PushButton(Stage& stage, std::shared_ptr<Module> module);
    static std::shared_ptr<PushButton> make(Stage& stage, std::shared_ptr<Module> module);

    const std::string& label() const;
    void setLabel(std::string text);
    void setSize(double w, double h);
    double faceWidth() const { return w_; }
    double faceHeight() const { return h_; }
    const TextFormat& textFormat() const;
    void setTextFormat(const TextFormat& format);

private:
    enum class Look { Up, Over, Down };
    void redraw();
    void setLook(Look look);

    double w_ = 100, h_ = 22;
    Look look_ = Look::Up;
    std::shared_ptr<Clip> labelClip_;
};

}  // namespace stage
