// The push-button control as the word-search grid uses it: made from code, sized, labelled in a
// text format, and clicked through hit testing as one control.
#include <gtest/gtest.h>

#include "stage/PushButton.h"
#include "support/Harness.h"

namespace {

TEST(PushButton, IsSizedLabelledAndClickedAsOneControl) {
    support::TempAppDir app;
    support::Harness h(app.path());
    auto button = stage::PushButton::make(h.stage(), nullptr);
    button->setName("cell");
    button->setSize(40, 40);
    button->setPosition(100, 145);
    stage::TextFormat format;
    format.font = "Sassoon Infant Std";
    format.size = 30;
    format.bold = true;
    button->setTextFormat(format);
    button->setLabel("q");
    h.stage().addChild(button);

    EXPECT_EQ(button->label(), "q");
    EXPECT_EQ(button->textFormat().font, "Sassoon Infant Std");
    EXPECT_EQ(button->textFormat().size, 30);
    const auto box = button->bounds(h.stage());
    ASSERT_TRUE(box);
    EXPECT_NEAR(box->x, 100, 1);
    EXPECT_NEAR(box->width, 40, 2);

    int clicks = 0;
    stage::Clip* target = nullptr;
    button->addListener(stage::EventType::Click, *button, "checkLetter", [&](stage::Event& e) {
        ++clicks;
        target = e.target;
    });
    h.click("cell");
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(target, button.get());  // the label inside never takes the click itself
    EXPECT_EQ(h.stage().cursorAt(h.aim(*button)), stage::Cursor::Hand);
}

}  // namespace
