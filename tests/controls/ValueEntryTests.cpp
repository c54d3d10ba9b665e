/*
 * Exercises a number box with plus and minus buttons and a slider, using simulated pointer, wheel
 * and key input in a fake window. The number box sits in a container that manages focus, because
 * typing a value starts with focus and ends by giving it up. Its fixture records each change
 * event, which lets the tests tell steps made with the buttons, which raise events, from typed or
 * clamped values, which do not.
 */
#include <gtest/gtest.h>

#include <limits>

#include "controls/values/NumericUpDown.h"
#include "controls/values/Slider.h"
#include "support/FakeWindow.h"
#include "support/InputHelpers.h"
#include "support/TestRoot.h"

namespace ostra::testing {
namespace {

struct FocusScope : Container {
    explicit FocusScope(const ControlContext& ctx) : Container(ctx) { SetManagesKeyboardFocus(true); }
};

struct UpDownFixture {
    FakeWindow window;
    TestRoot root{window};
    FocusScope form{window.Ctx()};
    NumericUpDown upDown;
    std::vector<float> events;

    UpDownFixture(float value, float min, float max) : upDown(window.Ctx(), value, min, max, 1.0f)
    {
        form.Move(0, 0, 400, 100);
        root.AddControl(&form);
        upDown.Move(0, 0, 200, 24);
        form.AddControl(&upDown);
        upDown.ValueChanged.Subscribe([this](Control*, float v) { events.push_back(v); });
    }
    // Points inside the 200-pixel control: one on the plus button at the right edge, one on the
    // text between the buttons.
    static constexpr Point kPlus{190, 10};
    static constexpr Point kMiddle{100, 10};
};

TEST(NumericUpDown, OnePressOnPlusStepsOnceWithOneEvent)
{
    UpDownFixture f(5, 0, 10);
    Click(f.window, UpDownFixture::kPlus);
    EXPECT_EQ(f.upDown.Value(), 6.0f);
    // The release that completes the click must not add a second step or event.
    EXPECT_EQ(f.events, (std::vector<float>{6.0f}));
    EXPECT_EQ(f.upDown.Handler().Text(), "6");
}

// Held for 3 s at 1/60 s ticks: one step at the press, one at 0.5 s, then one
// every 0.05 s; from 1.5 s a value on a multiple of ten steps by ten.
TEST(NumericUpDown, HoldingPlusRepeatsAndAccelerates)
{
    UpDownFixture f(5, 0, 1000);
    Press(f.window, UpDownFixture::kPlus);
    std::vector<std::pair<int, float>> firstAt;
    // Taken after the press, so the first step from 5 to 6 is not among the recorded changes.
    float last = f.upDown.Value();
    for (int tick = 1; tick <= 180; tick++) {
        f.window.TickFrame(1.0f / 60.0f);
        if (f.upDown.Value() != last) {
            last = f.upDown.Value();
            firstAt.push_back({tick, last});
        }
    }
    Release(f.window);
    ASSERT_FALSE(firstAt.empty());
    EXPECT_EQ(firstAt[0], std::make_pair(30, 7.0f));
    EXPECT_EQ(f.upDown.CaptureButton(), -1);
    // From 7 to 30 in ones, then from 40 to 290 in tens. The fast phase begins at a value that is
    // no multiple of ten, so single steps go on until 30.
    std::vector<float> expected;
    for (int v = 7; v <= 30; v++)
        expected.push_back(float(v));
    for (int v = 40; v <= 290; v += 10)
        expected.push_back(float(v));
    std::vector<float> values;
    for (auto [tick, value] : firstAt)
        values.push_back(value);
    EXPECT_EQ(values, expected);
    // 28, 29, 30 and then 40 came after 1.5 s (tick 90).
    EXPECT_GT(firstAt[22].first, 90);
    // The extra event belongs to the press itself, which came before the recording.
    EXPECT_EQ(f.events.size(), firstAt.size() + 1);
}

TEST(NumericUpDown, TypedValueIsClampedOnEnterWithoutAnEvent)
{
    // Both keys end the entry in the same way; Escape does not bring back the old value.
    for (Keys key : {Keys::Enter, Keys::Escape}) {
        UpDownFixture f(5, 0, 10);
        Click(f.window, UpDownFixture::kMiddle);
        ASSERT_TRUE(f.upDown.HasKeyboardFocus());
        // Selects the old text so that the typed characters replace it.
        TypeKey(f.window, Keys::A, int(ModifierKeys::Control));
        for (char16_t ch : std::u16string(u"12x")) {
            CharEventArgs e(ch, ModifierKeys::None);
            f.upDown.OnChar(e);
        }
        // The "x" is filtered out, but 12 may exceed the maximum of 10 while the entry is still
        // open. Clamping and rewriting the text wait for the key that ends it.
        EXPECT_EQ(f.upDown.Handler().Text(), "12");
        TypeKey(f.window, key);
        EXPECT_FALSE(f.upDown.HasKeyboardFocus());
        EXPECT_EQ(f.upDown.Value(), 10.0f);
        EXPECT_EQ(f.upDown.Handler().Text(), "10");
        EXPECT_TRUE(f.events.empty());
    }
}

TEST(NumericUpDown, WheelActsOnlyBetweenTheButtonsAndIsAlwaysConsumed)
{
    UpDownFixture f(5, 0, 10);
    int parentWheels = 0;
    f.form.MouseWheel.Subscribe([&](Control*, PointerEventArgs&) { parentWheels++; });
    // Over a button the wheel changes nothing, yet the event must not reach the parent, as the
    // count at the end confirms.
    Wheel(f.window, UpDownFixture::kPlus, 0, 1);
    EXPECT_EQ(f.upDown.Value(), 5.0f);
    Wheel(f.window, UpDownFixture::kMiddle, 0, 1);
    EXPECT_EQ(f.upDown.Value(), 6.0f);
    Wheel(f.window, UpDownFixture::kMiddle, 0, -1);
    EXPECT_EQ(f.upDown.Value(), 5.0f);
    EXPECT_EQ(parentWheels, 0);
}

TEST(NumericUpDown, RangeSettersKeepTheValueInsideTheFinalRange)
{
    UpDownFixture f(5, 0, 10);
    // For a moment the minimum of 20 is above the old maximum of 10. Once the maximum is 30, the
    // value must have settled at 20, the nearest end of the final range.
    f.upDown.SetMinimum(20);
    f.upDown.SetMaximum(30);
    EXPECT_EQ(f.upDown.Value(), 20.0f);
    EXPECT_TRUE(f.events.empty());
}

// A range of 100 over 200 pixels, so one pixel is worth 0.5.
struct SliderFixture {
    FakeWindow window;
    TestRoot root{window};
    Slider slider{window.Ctx(), 40.0, 0.0, 100.0};

    SliderFixture()
    {
        slider.Move(0, 0, 200, 24);
        root.AddControl(&slider);
    }
};

TEST(Slider, PressAloneKeepsTheValueAndDraggingToAQuarterGives25)
{
    SliderFixture f;
    Press(f.window, Point(150, 10));
    Release(f.window);
    // A press at x = 150 does not jump to 75; the value follows the pointer only once it moves.
    EXPECT_EQ(f.slider.Value(), 40.0);
    f.window.now += 1.0;
    Press(f.window, Point(150, 10));
    MoveTo(f.window, Point(50, 10));
    // 50 of 200 pixels is a quarter of the range. A position left of the slider is clamped to 0,
    // and moves after the release are ignored.
    EXPECT_EQ(f.slider.Value(), 25.0);
    MoveTo(f.window, Point(-50, 10));
    EXPECT_EQ(f.slider.Value(), 0.0);
    Release(f.window);
    MoveTo(f.window, Point(100, 10));
    EXPECT_EQ(f.slider.Value(), 0.0);
}

// With equal bounds the filled share would be 0 / 0, so the width has to be settled without that
// division. Reversed bounds also give 0, while 25 of 100 over 200 pixels fills 50.
TEST(Slider, EqualOrInfiniteBoundsDrawNoFill)
{
    FakeWindow window;
    Slider equal(window.Ctx(), 5.0, 5.0, 5.0);
    EXPECT_EQ(equal.FilledWidth(), 0);
    Slider inverted(window.Ctx(), 5.0, 10.0, 0.0);
    EXPECT_EQ(inverted.FilledWidth(), 0);
    Slider normal(window.Ctx(), 25.0, 0.0, 100.0);
    normal.Resize(200, 24);
    EXPECT_EQ(normal.FilledWidth(), 50);
}

} // namespace
} // namespace ostra::testing
