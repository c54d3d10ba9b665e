/*
 * Drives a color picker and a scrolling log through a fake window, then checks what the controls
 * report or which primitives the window's graphics recorded. Simulated presses, moves and wheel
 * turns go to the window and reach a control placed under a test root. Two log tests start from a
 * fixture whose log already overflows its view; the others build their own, to have a short log or
 * different fonts.
 */
#include <gtest/gtest.h>

#include "controls/widgets/ColorPicker.h"
#include "controls/widgets/LogTextBox.h"
#include "model/base/Palette.h"
#include "render/text/Fonts.h"
#include "support/FakeWindow.h"
#include "support/InputHelpers.h"
#include "support/TestRoot.h"

namespace ostra::testing {
namespace {

struct SizeCase {
    int width, maxHeight;
    Point expected;
};

TEST(ColorPicker, DesiredWidthKeepsThePaletteAspect)
{
    FakeWindow window;
    // The palette is 17 columns by 2 rows, so a width of 340 gives 20-pixel swatches and a height
    // of 40. A limit of 10 shrinks the width by the same ratio, 340 * 10 / 40 = 85, while -1 means
    // no limit.
    for (SizeCase c : {SizeCase{340, 10, Point(85, 10)}, SizeCase{340, -1, Point(340, 40)},
                       SizeCase{340, 100, Point(340, 40)}}) {
        ColorPicker picker(window.Ctx(), Color(), true);
        picker.SetDesiredWidth(c.width, c.maxHeight);
        EXPECT_EQ(picker.Size(), c.expected) << c.maxHeight;
    }
}

TEST(ColorPicker, PickingRaisesOnlyOnChangeAndADragPastTheEdgeKeepsTheLastColumn)
{
    FakeWindow window;
    TestRoot root(window);
    ColorPicker picker(window.Ctx(), Palette::ColorAt(0, 0), true);
    picker.Move(0, 0, 340, 40);
    root.AddControl(&picker);
    std::vector<Color> changes;
    picker.ColorChanged.Subscribe([&](ColorPicker*, Color c) { changes.push_back(c); });
    Press(window, Point(5, 5));
    // The press lands on column 0, row 0, which is already the selected color, so no event is due.
    // The moves to 25, 45 and 65 then enter columns 1, 2 and 3 and raise one event each.
    EXPECT_TRUE(changes.empty());
    for (int x : {25, 45, 65})
        MoveTo(window, Point(x, 5));
    EXPECT_EQ(changes.size(), 3u);
    // x = 900 is far outside the control, but the held button keeps the drag alive and the column
    // is clamped to 16; y = 35 falls in row 1.
    MoveTo(window, Point(900, 35));
    EXPECT_EQ(picker.SelectedColor(), Palette::ColorAt(16, 1));
    Release(window);
}

TEST(ColorPicker, OnlyTheSelectedSwatchIsFramedAndAForeignColourFramesNone)
{
    FakeWindow window;
    TestRoot root(window);
    ColorPicker picker(window.Ctx(), Color(1, 2, 3), false);
    picker.Move(0, 0, 340, 40);
    root.AddControl(&picker);
    window.RenderFrame();
    EXPECT_TRUE(window.Graphics().Of(PrimitiveKind::DrawRectangle).empty());
    // 17 columns times 2 rows, one fill for each swatch.
    EXPECT_EQ(window.Graphics().Of(PrimitiveKind::FillRectangle).size(), 34u);
    picker.ChangeColor(25, 25);
    // Drops the first frame's primitives so that the count below covers only the frame drawn after
    // the pick.
    window.Graphics().primitives.clear();
    window.RenderFrame();
    EXPECT_EQ(window.Graphics().Of(PrimitiveKind::DrawRectangle).size(), 1u);
}

// Twenty lines in a log that shows 15, which leaves 5 to scroll. The height is taken from the log
// itself, as it follows from the line count given to the constructor.
struct LogFixture {
    FakeWindow window;
    TestRoot root{window};
    LogTextBox log{window.Ctx(), 15};

    LogFixture()
    {
        log.Move(0, 0, 400, log.Height());
        root.AddControl(&log);
        for (int i = 1; i <= 20; i++)
            log.AddLine("line " + std::to_string(i));
    }
};

TEST(LogTextBox, ShowsTheNewestLinesAndTheWheelScrollsByThree)
{
    LogFixture f;
    EXPECT_EQ(f.log.MaxScroll(), 5);
    EXPECT_EQ(f.log.Scroll(), 5);
    int pos = 0, size = 0;
    f.log.GetScrollBarParams(pos, size);
    // At the bottom of the log the thumb must end exactly where the track ends.
    EXPECT_EQ(pos + size, f.log.Height());
    f.window.RenderFrame();
    const auto texts = f.window.Graphics().Texts();
    ASSERT_EQ(texts.size(), 15u);
    EXPECT_EQ(texts.front(), "line 6");
    EXPECT_EQ(texts.back(), "line 20");
    Wheel(f.window, Point(100, 100), 0, 1);
    // One wheel notch moves three lines towards the older ones: 5 - 3 = 2.
    EXPECT_EQ(f.log.Scroll(), 2);
}

TEST(LogTextBox, AShortLogFillsTheTrackAndDoesNotScroll)
{
    FakeWindow window;
    TestRoot root(window);
    LogTextBox log(window.Ctx(), 15);
    log.Move(0, 0, 400, log.Height());
    root.AddControl(&log);
    log.AddLine("only");
    int pos = 0, size = 0;
    log.GetScrollBarParams(pos, size);
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(size, log.Height());
    Wheel(window, Point(100, 100), 0, -1);
    EXPECT_EQ(log.Scroll(), 0);
}

TEST(LogTextBox, CopyJoinsTheLinesAsAppendedAndTheMenuOpensOnARightRelease)
{
    LogFixture f;
    const std::string joined = f.log.JoinedText();
    EXPECT_EQ(joined.substr(0, 14), "line 1\r\nline 2");
    // The text ends with the last line itself, so line breaks stand between lines and not after
    // the final one.
    EXPECT_EQ(joined.substr(joined.size() - 7), "line 20");
    Press(f.window, Point(100, 100), 1);
    Release(f.window, 1);
    EXPECT_EQ(f.window.app.menusShown, (std::vector<size_t>{1}));
}

// Wrapping needs real glyph advances: the interface fonts on the recording back end.
TEST(LogTextBox, AddingAtAnUnchangedWidthWrapsLikeAFullRewrap)
{
    FakeWindow window;
    TestRoot root(window);
    Fonts realFonts(window.Graphics());
    ControlContext ctx = window.Ctx();
    // Only this copy of the context gets the other fonts. They are declared before the log, so
    // they outlive it.
    ctx.Fonts = &realFonts;
    LogTextBox log(ctx, 15);
    log.Move(0, 0, 400, log.Height());
    root.AddControl(&log);
    std::string longLine;
    for (int i = 0; i < 60; i++)
        longLine += "word ";
    for (int i = 0; i < 5; i++)
        log.AddLine(i == 2 ? longLine : "short line");
    const auto incremental = log.WrappedLines();
    log.ConditionalUpdateWrappedLines();
    EXPECT_EQ(log.WrappedLines(), incremental);
    // Four short lines take one row each, so more than 6 rows means the long line was split into
    // at least three.
    EXPECT_GT(incremental.size(), 6u);
    const int before = log.MaxScroll();
    log.Resize(200, log.Height());
    EXPECT_GT(log.WrappedLines().size(), incremental.size());
    EXPECT_GE(log.MaxScroll(), before);
}

} // namespace
} // namespace ostra::testing
