// The LED lamp switches, and repaints, only when its state changes.
#include "platform/LedIndicator.h"

#include <gtest/gtest.h>

namespace {

using SetLed = void (*)(bool, LedIndicator*);

class LedSwitch : public ::testing::TestWithParam<SetLed> {};

TEST_P(LedSwitch, OnlyWhenTheStateDiffers)
{
    const SetLed set = GetParam();
    LedIndicator led;
    EXPECT_FALSE(led.IsOn());
    set(false, &led);
    EXPECT_EQ(led.SwitchCount(), 0) << "already off: nothing happens";
    set(true, &led);
    EXPECT_TRUE(led.IsOn());
    set(true, &led);
    set(true, &led);
    EXPECT_EQ(led.SwitchCount(), 1);
    set(false, &led);
    EXPECT_FALSE(led.IsOn());
    EXPECT_EQ(led.SwitchCount(), 2);
    set(true, nullptr); // no lamp: nothing to do
}

INSTANTIATE_TEST_SUITE_P(Both, LedSwitch, ::testing::Values(&SetLedState, &SetLedState2),
    [](const auto& info) { return info.index == 0 ? std::string("SetLedState") : std::string("SetLedState2"); });

TEST(LedLamp, PaintsInBothStates)
{
    LedIndicator led;
    led.SetOnColor(Qt::red);
    led.resize(led.sizeHint());
    const QImage off = led.grab().toImage();
    SetLedState(true, &led);
    const QImage on = led.grab().toImage();
    const QPoint middle(off.width() / 2, off.height() / 2);
    EXPECT_NE(off.pixelColor(middle), on.pixelColor(middle));
    EXPECT_GT(on.pixelColor(middle).red(), on.pixelColor(middle).green()) << "lit in its colour";
}

} // namespace
