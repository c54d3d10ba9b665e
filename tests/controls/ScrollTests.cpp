/*
 * Checks the scroll container's offsets against its thumb, wheel, pan and fling behaviour. A View
 * places one container at (0, 0) under the root, and the tests set its virtual size, send input
 * and read back the offset. Only the fling needs frames; elsewhere the result is read straight
 * after the input.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Probe.h"
#include "controls/ScrollContainer.h"
#include "platform/settings/Settings.h"
#include "support/FakeWindow.h"
#include "support/InputHelpers.h"
#include "support/TestRoot.h"

namespace ostra::testing {
namespace {

struct View {
    FakeWindow window;
    TestRoot root{window};
    ScrollContainer scroll{window.Ctx()};
    View(int w, int h, int virtualY, int virtualX = 0)
    {
        scroll.Move(0, 0, w, h);
        root.AddControl(&scroll);
        scroll.SetVirtualSizeY(virtualY);
        scroll.SetVirtualSizeX(virtualX);
    }
    Rectangle Thumb()
    {
        int barPos, barSize, thumbPos, thumbSize;
        scroll.GetVerticalScrollBarParams(barPos, barSize, thumbPos, thumbSize);
        return Rectangle(0, thumbPos, 0, thumbSize);
    }
};

// With 250 of 1000 pixels in view the thumb is 250 * 250 / 1000 = 62.5, rounded to 63. Its travel
// of 250 - 63 = 187 is used up at the largest offset, 1000 - 250 = 750. For 100000 the same sum
// gives under one pixel, so the shortest length of 16 applies.
TEST(ScrollBar, ThumbSizeAndPosition)
{
    View v(100, 250, 1000);
    EXPECT_EQ(v.Thumb().height, 63);
    EXPECT_EQ(v.Thumb().y, 0);
    v.scroll.SetScrollY(750);
    EXPECT_EQ(v.Thumb().y, 187);
    v.scroll.SetScrollY(5000);
    EXPECT_EQ(v.scroll.ScrollY(), 750);
    View huge(100, 250, 100000);
    EXPECT_EQ(huge.Thumb().height, 16);
}

// Values go to the nearest multiple of 20: 95 becomes 100, past the unrounded maximum, 29 becomes
// 20, and the halfway value 30 goes up to 40.
TEST(ScrollBar, RoundingSnapsOffsetsAndMaximum)
{
    View v(100, 250, 345);  // maximum 95
    v.scroll.scrollRoundingY = 20;
    EXPECT_EQ(v.scroll.GetMaxScrollY(), 100);
    v.scroll.SetScrollY(29);
    EXPECT_EQ(v.scroll.ScrollY(), 20);
    v.scroll.SetScrollY(30);
    EXPECT_EQ(v.scroll.ScrollY(), 40);
}

// A maximum that rounding snaps to 0, and a track shorter than the shortest
// thumb, keep the offset and leave the thumb at the start of the track.
TEST(ScrollBar, DegenerateGeometryKeepsTheOffsetAndTheThumbAtTheStart)
{
    View snapped(100, 250, 255);  // maximum 5, snapped to 0
    snapped.scroll.scrollRoundingY = 20;
    EXPECT_EQ(snapped.scroll.GetMaxScrollY(), 0);
    EXPECT_EQ(snapped.Thumb().y, 0);

    View tiny(100, 10, 1000);  // 10-pixel track, 16-pixel thumb
    tiny.scroll.SetScrollY(300);
    EXPECT_EQ(tiny.Thumb().y, 0);
    Press(tiny.window, Point(97, 5));
    MoveTo(tiny.window, Point(97, 9));
    Release(tiny.window);
    EXPECT_EQ(tiny.scroll.ScrollY(), 300);
}

// Dragging by the full travel of 187 reaches 750. Each page is 250, so the clicks give 500, 250
// and 0. The thumb is still below the click point before the last one: at offset 250 it starts
// near 62.
TEST(ScrollBar, ThumbDragAndPaging)
{
    View v(100, 250, 1000);
    Press(v.window, Point(96, 10));
    MoveTo(v.window, Point(96, 10 + 187));
    Release(v.window);
    EXPECT_EQ(v.scroll.ScrollY(), 750);
    // A press on the track above the thumb pages back by one track length.
    Click(v.window, Point(96, 20));
    EXPECT_EQ(v.scroll.ScrollY(), 500);
    Click(v.window, Point(96, 20));
    Click(v.window, Point(96, 20));
    EXPECT_EQ(v.scroll.ScrollY(), 0);
}

// The pointer is 10, 16 and 20 pixels from the right edge, giving full, half and no expansion.
TEST(ScrollBar, HoverExpansionNearTheEdge)
{
    View v(200, 250, 1000);
    MoveTo(v.window, Point(190, 100));
    EXPECT_FLOAT_EQ(v.scroll.VerticalScrollExpandRatio(), 1.0f);
    MoveTo(v.window, Point(184, 100));
    EXPECT_FLOAT_EQ(v.scroll.VerticalScrollExpandRatio(), 0.5f);
    MoveTo(v.window, Point(180, 100));
    EXPECT_FLOAT_EQ(v.scroll.VerticalScrollExpandRatio(), 0.0f);
}

// The centre of far is 1025 and half the view is 125, hence 900. The second call finds it in view
// and must not scroll.
TEST(ScrollView, EnsureControlVisibleCentresAControlOutOfView)
{
    View v(200, 250, 2000);
    CallLog log;
    ProbeControl far(v.window.Ctx(), log, "far");
    far.Move(0, 1000, 50, 50);
    v.scroll.AddControl(&far);
    v.scroll.EnsureControlVisible(&far);
    EXPECT_EQ(v.scroll.ScrollY(), 1025 - 125);
    const int before = v.scroll.ScrollY();
    v.scroll.EnsureControlVisible(&far);
    EXPECT_EQ(v.scroll.ScrollY(), before);
}

// A positive amount scrolls up by that many pixels, 500 to 475. In steps, -3 moves 60 pixels down,
// 20 per unit.
TEST(ScrollWheel, AmountsStepsAndTrackPad)
{
    View v(200, 250, 1000);
    v.scroll.SetScrollY(500);
    PointerEventArgs e(0, Point(10, 10), false, 0.0f, 25.0f);
    v.scroll.SendMouseWheel(e);
    EXPECT_EQ(v.scroll.ScrollY(), 475);
    v.scroll.scrollInSteps = true;
    PointerEventArgs down(0, Point(10, 10), false, 0.0f, -3.0f);
    v.scroll.SendMouseWheel(down);
    EXPECT_EQ(v.scroll.ScrollY(), 535);
}

// The container scrolls before the child hears the wheel, so the child's subscriber sees the event
// already handled. With Ctrl it arrives unhandled and the container scrolls afterwards, 480 to
// 460.
TEST(ScrollWheel, TrackPadScrollsInTheBeforePassUnlessCtrl)
{
    View v(200, 250, 1000);
    CallLog log;
    ProbeControl child(v.window.Ctx(), log, "child");
    child.Move(0, 0, 50, 50);
    v.scroll.AddControl(&child);
    v.scroll.SetScrollY(500);
    // A static setting shared with other tests, hence the reset at the end.
    Settings::TrackPadControls = true;
    bool handledOnArrival = false;
    child.MouseWheel.Subscribe([&](Control*, PointerEventArgs& e) { handledOnArrival = e.Handled(); });
    PointerEventArgs e(0, Point(10, 10), false, 0.0f, 20.0f);
    child.SendMouseWheel(e);
    EXPECT_TRUE(handledOnArrival);
    EXPECT_EQ(v.scroll.ScrollY(), 480);
    v.window.modifiers = int(ModifierKeys::Control);
    PointerEventArgs ctrl(0, Point(10, 10), false, 0.0f, 20.0f);
    child.SendMouseWheel(ctrl);
    EXPECT_FALSE(handledOnArrival);
    EXPECT_EQ(v.scroll.ScrollY(), 460);
    Settings::TrackPadControls = false;
}

TEST(ScrollFling, DecaysByExpOfMinusFourAndAHalfPerSecond)
{
    View v(200, 250, 100000);
    v.scroll.SetScrollY(50000);
    // A middle-button pan that ends with its release may be followed by a fling.
    Press(v.window, Point(10, 10), 2);
    Release(v.window, 2);
    PointerEventArgs fling(Point(10, 10), PointF(0.0f, 1000.0f));
    v.scroll.SendTouchFling(fling);
    const float dt = 1.0f / 60.0f;
    v.window.TickFrame(dt);
    // At 1000 pixels a second one frame covers 1000 / 60 = 16.67, rounded to 17, and a positive
    // velocity lowers the offset.
    EXPECT_EQ(v.scroll.ScrollY(), 50000 - 17);
    EXPECT_NEAR(v.scroll.FlingVelocity().y, 1000.0f * std::exp(-4.5f * dt), 0.01f);
    // The cap of 600 frames, ten seconds, turns a velocity that fails to reach zero into a failed
    // check, not an endless loop.
    for (int i = 0; i < 600 && v.scroll.FlingVelocity().y != 0.0f; i++)
        v.window.TickFrame(dt);
    EXPECT_EQ(v.scroll.FlingVelocity().y, 0.0f);
    v.window.TickFrame(dt);
    EXPECT_EQ(v.root.NumControlsTickEnabled(), 0) << "the fling's tick request ends with it";
}

// The content follows the pointer: moving 10 pixels left and 40 up raises the offsets by 10 and
// 40.
TEST(ScrollPanning, MiddleButtonDragScrollsBothWays)
{
    View v(200, 250, 1000, 1000);
    v.scroll.SetScrollY(300);
    Press(v.window, Point(100, 100), 2);
    MoveTo(v.window, Point(90, 60));
    Release(v.window, 2);
    EXPECT_EQ(v.scroll.ScrollY(), 340);
    EXPECT_EQ(v.scroll.ScrollX(), 10);
}

} // namespace
} // namespace ostra::testing
