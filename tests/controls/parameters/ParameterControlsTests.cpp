/*
 * Drives sliders and lists with simulated mouse, key, wheel and tick input, then checks the stored
 * value and the events fired; icon and check box layout is checked without input. The two control
 * benches keep the value outside the control, which reads it through GetValue and writes it back
 * through ValueChanged. Bench places the control under a root and a focus scope and logs its
 * start, pre, post and end events as strings. Input has to go through W(), the window whose root
 * holds the control, and tests move its clock by hand between presses.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "controls/parameters/ParameterCheckBox.h"
#include "controls/parameters/ParameterList.h"
#include "controls/parameters/ParameterSlider.h"
#include "controls/parameters/ParameterTextBox.h"
#include "platform/formatters/FloatFormatter.h"
#include "support/FakeWindow.h"
#include "support/InputHelpers.h"
#include "support/TestRoot.h"

namespace ostra::testing {
namespace {

// Keyboard focus is managed here, so tests move it by calling SetFocusedControl on this container.
struct FocusScope : Container {
    explicit FocusScope(const ControlContext& ctx) : Container(ctx) { SetManagesKeyboardFocus(true); }
};

// One control of 200 pixels at (0, 0) inside a focus scope, with its value
// in a plain float and its protocol events in a log.
template <typename C>
struct Bench {
    FakeWindow window;
    TestRoot root{window};
    FocusScope form{window.Ctx()};
    std::vector<std::string> log;

    // The handlers capture this, so a Bench must stay at its address for as long as the control
    // can fire events.
    explicit Bench(C& control)
    {
        form.Move(0, 0, 1000, 800);
        root.AddControl(&form);
        // Only the width is forced; the control keeps its own height. Over 200 pixels a 0..100
        // range gives 0.5 per pixel, the base of the slider numbers below.
        control.Move(0, 0, 200, control.Height());
        form.AddControl(&control);
        control.TransactionStart.push_back([this](Control*) { log.push_back("start"); });
        control.PreValueChange.push_back([this](Control*) { log.push_back("pre"); });
        control.PostValueChange.push_back([this](Control*) { log.push_back("post"); });
        control.TransactionEnd.push_back(
            [this](Control*, bool changed) { log.push_back(changed ? "end changed" : "end same"); });
    }
};

struct SliderBench {
    FakeWindow window;
    FloatFormatter formatter{2};
    std::unique_ptr<ParameterSlider> slider;
    float value = 20.0f;
    float min = 0.0f, max = 100.0f;
    // Declared last so that it is destroyed first: its form points at the slider, which therefore
    // has to outlive it.
    std::unique_ptr<Bench<ParameterSlider>> bench;

    SliderBench()
    {
        slider = std::make_unique<ParameterSlider>(window.Ctx(), "Level", 0.0f, 100.0f, &formatter);
        slider->GetValue = [this](ParameterSlider*) { return value; };
        // The range is read through callbacks, so a test can change min and max after
        // construction, whatever range the constructor was given.
        slider->GetMin = [this](ParameterSlider*) { return min; };
        slider->GetMax = [this](ParameterSlider*) { return max; };
        slider->ValueChanged = [this](ParameterSlider*, float v) { value = v; };
        bench = std::make_unique<Bench<ParameterSlider>>(*slider);
    }
    // Returns the window inside the Bench, not the window member above, which only supplies the
    // context the slider is constructed with.
    FakeWindow& W() { return bench->window; }
    std::vector<std::string>& Log() { return bench->log; }
};

TEST(ParameterControlBase, RowHeightIsOddAndNoIconIsTheSmallestInteger)
{
    struct Case {
        float scale;
        int height;
    };
    // Plain multiples of 23 would give 34.5 and 46; the expected 33 and 45 keep the height odd.
    for (const Case c : {Case{1.0f, 23}, Case{1.5f, 33}, Case{2.0f, 45}}) {
        DpiScaling dpi(c.scale, c.scale);
        EXPECT_EQ(ParameterControlBase::GetDefaultHeight(dpi), c.height) << c.scale;
    }
    // NoIcon cannot be -1, because negative indices name icons at the right end.
    EXPECT_EQ(ParameterControlBase::NoIcon, std::numeric_limits<int32_t>::min());
}

TEST(ParameterControlBase, IconsAtBothEndsAndReversedEndHandlers)
{
    FakeWindow window;
    window.Graphics().AddAtlasImage("A", 16, 16);
    ParameterSlider slider(window.Ctx(), "x", 0, 1, nullptr);
    slider.Resize(200, 23);
    const TextureAtlasRef icon = window.Graphics().GetTextureAtlasRef("A");
    // Indices 0 and 1 lie at the left end and -1 at the right; any other index yields an empty
    // reference, meaning no icon there.
    slider.GetAdditionalIcon = [&](ParameterControlBase*, int i) { return i == 0 || i == 1 || i == -1 ? icon : TextureAtlasRef(); };
    EXPECT_EQ(slider.GetAdditionalIconRect(1).x, 23 + 1);
    EXPECT_EQ(slider.GetAdditionalIconIndexAtPosition(Point(5, 5)), 0);
    EXPECT_EQ(slider.GetAdditionalIconIndexAtPosition(Point(195, 5)), -1);
    EXPECT_EQ(slider.GetAdditionalIconIndexAtPosition(Point(100, 5)), ParameterControlBase::NoIcon);
    int minX, maxX;
    slider.GetAdditionalIconMinMaxX(minX, maxX);
    // The second icon starts at 24 and is 23 wide, so the free space begins at 47; the one icon on
    // the right ends it at 177.
    EXPECT_EQ(minX, 2 * 23 + 1);
    EXPECT_EQ(maxX, 200 - 23);

    std::string order;
    slider.TransactionEnd.push_back([&](Control*, bool) { order += "A"; });
    // Reversing a single handler changes nothing, so the first end adds "A". With B appended the
    // list A, B turns into B, A and the second end adds "BA"; without the reversal the result
    // would be "AAB".
    slider.ReverseTransactionEndInvocationList();
    slider.InvokeValueChangeEnd(true);
    slider.TransactionEnd.push_back([&](Control*, bool) { order += "B"; });
    slider.ReverseTransactionEndInvocationList();
    slider.InvokeValueChangeEnd(true);
    EXPECT_EQ(order, "ABA");
}

// 0..100 over 200 pixels: a press jumps to the pointer; with Ctrl nothing
// moves at the press and 8 pixels add 0.5; Ctrl pressed mid-drag re-anchors.
TEST(ParameterSlider, PressJumpsCtrlIsEightTimesFinerAndReanchors)
{
    SliderBench b;
    Press(b.W(), Point(100, 10));
    EXPECT_FLOAT_EQ(b.value, 50.0f);
    Release(b.W());
    // Presses far apart in time, so none is a double click.
    b.W().now += 1.0;

    KeyDown(b.W(), Keys::LeftControl, 2);
    // At an eighth of the normal 0.5 per pixel, the 8 pixels from 100 to 108 add 8 * 0.0625 = 0.5.
    Press(b.W(), Point(100, 10));
    EXPECT_FLOAT_EQ(b.value, 50.0f);
    MoveTo(b.W(), Point(108, 10));
    EXPECT_FLOAT_EQ(b.value, 50.5f);
    Release(b.W());
    KeyUp(b.W(), Keys::LeftControl, 0);
    b.W().now += 1.0;

    Press(b.W(), Point(40, 10));
    MoveTo(b.W(), Point(60, 10));
    EXPECT_FLOAT_EQ(b.value, 30.0f);
    // Pressing Ctrl makes the current pointer and value, 60 and 30, the new anchor. The value must
    // not move until the pointer does; 8 pixels later it is 30.5.
    KeyDown(b.W(), Keys::LeftControl, 2);
    EXPECT_FLOAT_EQ(b.value, 30.0f);
    MoveTo(b.W(), Point(68, 10));
    EXPECT_FLOAT_EQ(b.value, 30.5f);
    // Without Ctrl the next move follows the pointer position again: 70 of 200 pixels is 35, not
    // 30.5 plus the 2 pixels moved.
    KeyUp(b.W(), Keys::LeftControl, 0);
    MoveTo(b.W(), Point(70, 10));
    EXPECT_FLOAT_EQ(b.value, 35.0f);
    Release(b.W());
}

TEST(ParameterSlider, RightReleaseEndsTheDragBeforeTheMenuOpens)
{
    SliderBench b;
    Press(b.W(), Point(50, 10));
    MoveTo(b.W(), Point(60, 10));
    // The right button goes down and up while the left one is still held. The drag has moved the
    // value from 20 to 30, so its transaction must close as changed before the menu appears.
    b.W().input.OnMouseButton(1, 1, 0);
    b.W().input.OnMouseButton(1, 0, 0);
    EXPECT_FALSE(b.slider->IsChanging());
    EXPECT_EQ(b.Log().back(), "end changed");
    EXPECT_EQ(b.W().app.menusShown.size(), 1u);
    Release(b.W());
}

TEST(ParameterSlider, TypingTabInSelectsTabOutAcceptsClickElsewhereDiscards)
{
    SliderBench b;
    ParameterSlider other(b.W().Ctx(), "Other", 0, 100, &b.formatter);
    other.Move(0, 40, 200, 23);
    b.bench->form.AddControl(&other);

    // The second argument tells tabbing (true) from a click elsewhere (false). Tabbing in opens
    // the editor with all its text selected, so typing "75" replaces the old text instead of
    // extending it.
    b.bench->form.SetFocusedControl(b.slider.get(), true);
    ASSERT_TRUE(b.slider->IsEditing());
    EXPECT_EQ(b.slider->Editor().SelectionLength(), int(b.slider->Editor().Units().size()));
    for (char c : std::string("75"))
        b.W().input.OnChar(unsigned(c));
    b.bench->form.SetFocusedControl(&other, true);
    EXPECT_FLOAT_EQ(b.value, 75.0f);

    // Cleared so that the empty log below proves that opening an editor, typing and discarding
    // start no transaction at all.
    b.Log().clear();
    b.slider->StartEditText();
    for (char c : std::string("10"))
        b.W().input.OnChar(unsigned(c));
    b.bench->form.SetFocusedControl(&other, false);
    EXPECT_FLOAT_EQ(b.value, 75.0f);
    EXPECT_TRUE(b.Log().empty());
    // The form keeps a pointer to other, which is destroyed before the bench, so its editing is
    // ended and it is removed from the form first.
    other.StopEditText(false);
    b.bench->form.RemoveControl(&other);
}

// A hidden bar takes no press, typing, focus or menu entries.
TEST(ParameterSlider, HiddenBarTakesNothing)
{
    SliderBench b;
    b.slider->GetSliderVisible = [](ParameterSlider*) { return false; };
    // On a visible bar a press at 150 would store 75, so a value still at 20 shows that the press
    // was ignored.
    Click(b.W(), Point(150, 10));
    b.slider->StartEditText();
    std::vector<ContextMenuOption> options;
    b.slider->GetContextMenuOptions(options);
    EXPECT_FLOAT_EQ(b.value, 20.0f);
    EXPECT_FALSE(b.slider->IsEditing());
    EXPECT_FALSE(b.slider->CanFocus());
    EXPECT_TRUE(options.empty());
    EXPECT_TRUE(b.Log().empty());
}

// A range whose maximum does not exceed its minimum has no extent: the fill
// reads as empty instead of dividing by zero, typed values store the minimum.
TEST(ParameterSlider, EmptyOrInvertedRangeUsesTheMinimum)
{
    // A maximum of 5 makes the range empty and 2 inverts it; in both cases the typed 50 must end
    // as 5, not as the maximum.
    for (float max : {5.0f, 2.0f}) {
        SliderBench b;
        b.min = 5.0f;
        b.max = max;
        b.slider->SetValueWithTransaction(50.0f);
        EXPECT_FLOAT_EQ(b.value, 5.0f) << max;
        // The preview value 7 lies above both maxima, so drawing the frame has to place a value on
        // a bar that has no extent.
        b.slider->GetPreviewValues = [](ParameterSlider*, std::span<float> v, int& n) {
            v[0] = 7.0f;
            n = 1;
        };
        b.W().RenderFrame();
    }
}

// Wired like SliderBench, with the selected index as the value; bench again comes last so that it
// is destroyed before the list.
struct ListBench {
    FakeWindow window;
    std::vector<std::string> items{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
    int value = 0;
    std::unique_ptr<ParameterList> list;
    std::unique_ptr<Bench<ParameterList>> bench;

    ListBench()
    {
        list = std::make_unique<ParameterList>(window.Ctx(), "Mode");
        list->GetValue = [this](ParameterList*) { return value; };
        list->GetListItems = [this](ParameterList*) { return items; };
        list->ValueChanged = [this](ParameterList*, int v) { value = v; };
        bench = std::make_unique<Bench<ParameterList>>(*list);
    }
    FakeWindow& W() { return bench->window; }
    Point RightArrow() const { return Point(200 - 5, 10); }
};

// Held from item 0 at 1/60 s ticks: a step at once, one once 0.35 s have
// passed, then one per 0.1 s, all in one transaction. Six float ticks of
// 1/60 s fall a hair short of 0.1 s and the overshoot is not carried, so the
// repeats land every seventh tick.
TEST(ParameterList, HeldArrowStepsAtOnceAfterADelayThenRepeats)
{
    ListBench b;
    Press(b.W(), b.RightArrow());
    EXPECT_EQ(b.value, 1);
    std::vector<int> stepTicks;
    int last = b.value;
    // Tick 21 reaches 21/60 = 0.35 s. The loop stops at 36, before a further repeat could come at
    // 42.
    for (int tick = 1; tick <= 36; tick++) {
        b.W().TickFrame(1.0f / 60.0f);
        if (b.value != last)
            stepTicks.push_back(tick);
        last = b.value;
    }
    Release(b.W());
    EXPECT_EQ(stepTicks, (std::vector<int>{21, 28, 35}));
    EXPECT_EQ(b.bench->log.front(), "start");
    EXPECT_EQ(b.bench->log.back(), "end changed");
    EXPECT_EQ(std::count(b.bench->log.begin(), b.bench->log.end(), "start"), 1);

    // Item 9 is the last of ten, so the arrow has nowhere to step and must not even open a
    // transaction. Ticking must also be off again after both the long hold and this press.
    b.value = 9;
    b.bench->log.clear();
    Press(b.W(), b.RightArrow());
    Release(b.W());
    EXPECT_TRUE(b.bench->log.empty());
    EXPECT_EQ(b.list->TickEnabledCount(), 0);
}

TEST(ParameterList, WheelRefusedInsideAnOpenTransaction)
{
    ListBench b;
    bool open = true;
    // The callback captures open by reference, so changing the variable changes its answer for the
    // second wheel turn.
    b.list->IsTransactionInProgress = [&] { return open; };
    Wheel(b.W(), Point(100, 10), 0, -1);
    EXPECT_EQ(b.value, 0);
    open = false;
    Wheel(b.W(), Point(100, 10), 0, -1);
    EXPECT_EQ(b.value, 1);
}

TEST(ParameterCheckBox, SwitchAndKnobSizesFollowTheRowParity)
{
    FakeWindow window;
    ParameterCheckBox box(window.Ctx(), "On", false);
    box.Resize(200, 23);
    // The switch is twice as wide as the row is high and stays one pixel off the right edge: x is
    // 153 for height 23 and 151 for 24.
    EXPECT_EQ(box.GetCheckBoxRect(), Rectangle(200 - 46 - 1, 0, 46, 23));
    // Knob and row share their parity, which leaves equal margins: (23 - 13) / 2 and (24 - 14) / 2
    // are both 5.
    EXPECT_EQ(box.CheckInnerSize(), 13);
    box.Resize(200, 24);
    EXPECT_EQ(box.GetCheckBoxRect(), Rectangle(200 - 48 - 1, 0, 48, 24));
    EXPECT_EQ(box.CheckInnerSize(), 14);
}

} // namespace
} // namespace ostra::testing
