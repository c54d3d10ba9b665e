/*
 * Checks the rectangles that the linear, grid and split layouts give their children. The tests add
 * controls to a layout under a TestRoot, change sizes, visibility or positions, and read the
 * geometry straight away without ticking a frame. One test drags with pointer input, and one calls
 * the grid's edge calculation directly.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "controls/layouts/GridLayout.h"
#include "controls/layouts/LinearLayout.h"
#include "controls/layouts/SplitContainer.h"
#include "support/FakeWindow.h"
#include "support/InputHelpers.h"
#include "support/TestRoot.h"

namespace ostra::testing {
namespace {

// Vertical stack with spacing 5 and margins of 2 left and right, 3 on top and 4 below. The child
// widths and the layout height are only starting values, which the layout replaces.
struct LinearFixture {
    FakeWindow window;
    TestRoot root{window};
    LinearLayout layout{window.Ctx(), true, 5};
    Control a{window.Ctx()};
    Control b{window.Ctx()};

    LinearFixture()
    {
        layout.Move(0, 0, 200, 10);
        layout.SetMargins(2, 2, 3, 4);
        root.AddControl(&layout);
        a.Resize(50, 10);
        b.Resize(50, 20);
        layout.AddControl(&a);
        layout.AddControl(&b);
    }
};

// b starts at 3 + 10 + 5 = 18, and the height is 18 + 20 + 4 = 42. A hidden child gives up its
// spacing too: without a, b moves to 3 and the height is 3 + 20 + 4 = 27. With no visible child
// only the margins remain, 3 + 4 = 7.
TEST(LinearLayout, StacksVisibleChildrenBetweenMarginsAndFitsItsHeight)
{
    LinearFixture f;
    EXPECT_EQ(f.a.GetRectangle(), Rectangle(2, 3, 196, 10));
    EXPECT_EQ(f.b.GetRectangle(), Rectangle(2, 18, 196, 20));
    EXPECT_EQ(f.layout.Height(), 42);

    f.a.SetVisible(false);
    EXPECT_EQ(f.b.Top(), 3);
    EXPECT_EQ(f.layout.Height(), 27);
    f.a.SetVisible(true);
    EXPECT_EQ(f.b.Top(), 18);

    f.b.SetVisible(false);
    f.a.SetVisible(false);
    EXPECT_EQ(f.layout.Height(), 7);
}

// A resize deep in the tree must travel up: innerChild growing by 20 makes inner 20 taller, which
// moves below from 78 to 98 and stretches the outer layout.
TEST(LinearLayout, AChildThatGrowsReStacksTheOuterLayoutToo)
{
    LinearFixture f;
    LinearLayout inner(f.window.Ctx(), true, 0);
    Control innerChild(f.window.Ctx());
    Control below(f.window.Ctx());
    innerChild.Resize(10, 30);
    below.Resize(10, 10);
    f.layout.AddControl(&inner);
    inner.AddControl(&innerChild);
    f.layout.AddControl(&below);
    EXPECT_EQ(inner.Height(), 30);
    EXPECT_EQ(below.Top(), 3 + 10 + 5 + 20 + 5 + 30 + 5);
    innerChild.Resize(10, 50);
    EXPECT_EQ(inner.Height(), 50);
    EXPECT_EQ(below.Top(), 3 + 10 + 5 + 20 + 5 + 50 + 5);
    EXPECT_EQ(f.layout.Height(), below.Bottom() + 4);
}

TEST(LinearLayout, SuspendedLayoutMovesNothingUntilResumed)
{
    LinearFixture f;
    f.layout.SuspendLayout();
    f.a.Resize(50, 40);
    // Still 18 although a is now 40 high; resuming applies the missed change, 3 + 40 + 5 = 48.
    EXPECT_EQ(f.b.Top(), 18);
    f.layout.ResumeLayout();
    EXPECT_EQ(f.b.Top(), 48);
}

// The axes swap: widths are kept and heights become 50 - 3 - 4 = 43. b starts at 2 + 10 + 5 = 17,
// and the layout is 17 + 20 + 2 = 39 wide.
TEST(LinearLayout, HorizontalStacksLeftToRight)
{
    FakeWindow window;
    TestRoot root(window);
    LinearLayout layout(window.Ctx(), false, 5);
    layout.Move(0, 0, 10, 50);
    layout.SetMargins(2, 2, 3, 4);
    root.AddControl(&layout);
    Control a(window.Ctx()), b(window.Ctx());
    a.Resize(10, 5);
    b.Resize(20, 5);
    layout.AddControl(&a);
    layout.AddControl(&b);
    EXPECT_EQ(a.GetRectangle(), Rectangle(2, 3, 10, 43));
    EXPECT_EQ(b.GetRectangle(), Rectangle(17, 3, 20, 43));
    EXPECT_EQ(layout.Width(), 39);
}

// Two gaps of 4 leave 92 pixels for three cells, about 30.67 each. Edges are rounded from exact
// positions, not summed from rounded widths: the third cell starts at 69.33, so 69, where summing
// would give 70.
TEST(GridLayout, CellEdgesRoundAndTheLastCellEndsAtTheEdge)
{
    std::vector<int> starts, ends;
    GridLayout::CellEdges(100, 3, 4, starts, ends);
    EXPECT_EQ(starts, (std::vector<int>{0, 35, 69}));
    EXPECT_EQ(ends, (std::vector<int>{31, 65, 100}));
}

TEST(GridLayout, ChildrenFillRowByRowUnlessGivenACellAndSpansCover)
{
    FakeWindow window;
    TestRoot root(window);
    GridLayout grid(window.Ctx(), 3, 2, 4, 0);
    grid.Move(0, 0, 100, 40);
    root.AddControl(&grid);
    std::vector<std::unique_ptr<Control>> kids;
    for (int i = 0; i < 4; i++) {
        kids.push_back(std::make_unique<Control>(window.Ctx()));
        grid.AddControl(kids.back().get());
    }
    EXPECT_EQ(kids[3]->GetRectangle(), Rectangle(0, 20, 31, 20));
    Control spanning(window.Ctx());
    // Spans columns 1 and 2 of row 1, so it runs from 35 to the edge at 100 and covers the gap
    // between them.
    grid.AddControl(&spanning, 1, 1, 2, 1);
    EXPECT_EQ(spanning.GetRectangle(), Rectangle(35, 20, 65, 20));
    grid.Resize(200, 40);
    EXPECT_EQ(spanning.Right(), 200);
}

struct SplitFixture {
    FakeWindow window;
    TestRoot root{window};
    SplitContainer split;
    Control first{window.Ctx()};
    Control second{window.Ctx()};

    explicit SplitFixture(bool fixedSecond) : split(window.Ctx(), true, 500, 300, 100, 100, fixedSecond)
    {
        split.Move(0, 0, 500, 200);
        root.AddControl(&split);
        split.AddControl(&first);
        split.AddControl(&second);
    }
};

TEST(SplitContainer, HandleIsOddAndPanesSitEitherSideOfIt)
{
    SplitFixture f(false);
    EXPECT_EQ(f.split.HandleSize() % 2, 1);
    const int h = f.split.HandleSize() / 2;
    EXPECT_EQ(f.first.GetRectangle(), Rectangle(0, 0, 300 - h, 200));
    EXPECT_EQ(f.second.GetRectangle(), Rectangle(300 + h, 0, 500 - 300 - h, 200));
}

// Minimums of 100 in a width of 500 allow positions 100 to 400. A width of 150 cannot hold both
// minimums, so the position stays at 250, beyond the container's own edge.
TEST(SplitContainer, ClampsToMinimumsButKeepsItsPositionWhenTooSmall)
{
    SplitFixture f(false);
    f.split.SetPosition(450);
    EXPECT_EQ(f.split.Position(), 400);
    f.split.SetPosition(20);
    EXPECT_EQ(f.split.Position(), 100);
    f.split.SetPosition(250);
    f.split.Resize(150, 200);
    EXPECT_EQ(f.split.Position(), 250);
}

// With the second pane fixed, the 50 extra pixels go to the first, so the position moves from 300
// to 350.
TEST(SplitContainer, FixedSecondPaneMovesTheSplitterWithTheResize)
{
    SplitFixture fixed(true);
    const int secondWidth = fixed.second.Width();
    fixed.split.Resize(550, 200);
    EXPECT_EQ(fixed.split.Position(), 350);
    EXPECT_EQ(fixed.second.Width(), secondWidth);

    SplitFixture plain(false);
    plain.split.Resize(550, 200);
    EXPECT_EQ(plain.split.Position(), 300);
}

TEST(SplitContainer, DraggingTheBandMovesTheSplitter)
{
    SplitFixture f(false);
    Press(f.window, Point(300, 100));
    EXPECT_TRUE(f.split.IsResizing());
    MoveTo(f.window, Point(260, 100));
    EXPECT_EQ(f.split.Position(), 260);
    Release(f.window);
    EXPECT_FALSE(f.split.IsResizing());
    MoveTo(f.window, Point(200, 100));
    EXPECT_EQ(f.split.Position(), 260);
}

} // namespace
} // namespace ostra::testing
