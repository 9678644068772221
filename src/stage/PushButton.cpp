/*
 * Builds a button from two clips: its own graphics hold the face, and a child clip holds the label
 * text. The setters and the pointer listeners store new state and then call redraw, which paints
 * the face and lays out the label afresh. The label child is created in make, so the label and
 * format calls need a button that came from there.
 */
#include "stage/PushButton.h"

#include <utility>

#include "stage/Stage.h"

namespace stage {

namespace {
constexpr std::uint32_t kFace = 0xf4f1ea, kFaceOver = 0xfffdf7, kFaceDown = 0xd9d4c7, kEdge = 0x8a8578;
}

PushButton::PushButton(Stage& stage, std::shared_ptr<Module> module) : Clip(stage, std::move(module)) {}

std::shared_ptr<PushButton> PushButton::make(Stage& stage, std::shared_ptr<Module> module) {
    auto b = std::make_shared<PushButton>(stage, module);
    b->labelClip_ = stage.makeClip(module);
    // Taking no mouse itself, the label lets a hit on its text count as a hit on the button.
    b->labelClip_->setInteractive(false);
    TextFormat f;
    f.align = TextAlign::Center;
    f.size = 12;
    b->labelClip_->makeText().setFormat(f);
    b->addChild(b->labelClip_);
    b->makeButton();
    // The listeners capture a raw pointer, as a shared one stored in the button's own listeners
    // would keep it alive for good.
    b->addListener(EventType::RollOver, *b, "buttonOver", [raw = b.get()](Event&) { raw->setLook(Look::Over); });
    b->addListener(EventType::RollOut, *b, "buttonOut", [raw = b.get()](Event&) { raw->setLook(Look::Up); });
    b->addListener(EventType::Press, *b, "buttonDown", [raw = b.get()](Event&) { raw->setLook(Look::Down); });
    b->addListener(EventType::Release, *b, "buttonUp", [raw = b.get()](Event&) { raw->setLook(Look::Over); });
    b->redraw();
    return b;
}

const std::string& PushButton::label() const { return std::as_const(*labelClip_).text()->text(); }

void PushButton::setLabel(std::string text) {
    labelClip_->text()->setText(std::move(text));
    redraw();
}

void PushButton::setSize(double w, double h) {
    w_ = std::max(0.0, w);
    h_ = std::max(0.0, h);
    redraw();
}

const TextFormat& PushButton::textFormat() const { return std::as_const(*labelClip_).text()->format(); }

void PushButton::setTextFormat(const TextFormat& format) {
    TextFormat f = format;
    f.align = TextAlign::Center;
    labelClip_->text()->setFormat(f);
    redraw();
}

void PushButton::setLook(Look look) {
    if (look_ == look) return;
    look_ = look;
    redraw();
}

void PushButton::redraw() {
    Graphics& g = graphics();
    g.clear();
    g.lineStyle(1, kEdge);
    g.beginFill(look_ == Look::Down ? kFaceDown : look_ == Look::Over ? kFaceOver : kFace);
    g.drawRoundRect(0, 0, w_, h_, std::min(w_, h_) * 0.12);
    g.endFill();
    // The label box spans the face; its text sits in the middle of it.
    TextField& t = *labelClip_->text();
    // With text size 12 and height 22 the line is 15.6 high and starts at y 3.2; a lower face
    // shrinks the line to its own height.
    const double lineHeight = std::min(h_, t.format().size * 1.3);
    t.setSize(w_, lineHeight);
    labelClip_->setPosition(0, (h_ - lineHeight) / 2);
}

}  // namespace stage
