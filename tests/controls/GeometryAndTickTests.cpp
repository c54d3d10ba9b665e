/*
 * Checks how controls are placed, anchored, clipped, drawn and ticked inside a container tree on a
 * fake window. The geometry tests change a size or position and compare the resulting rectangles,
 * resize events and recorded drawing. The ticking tests compare the count a container keeps of its
 * ticking descendants with a fresh walk of the tree, while controls are added, removed, hidden or
 * destroyed. Most tests attach their controls to a root first, since the counts and window
 * positions depend on the chain of parents.
 */
#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "Probe.h"
#include "controls/Panel.h"
#include "controls/ScrollContainer.h"
#include "support/FakeWindow.h"
#include "support/TestRoot.h"

namespace ostra::testing {
namespace {

TEST(Geometry, MoveAndResizeRaiseResizedOnlyOnChangeOrForce)
{
    FakeWindow window;
    TestRoot root(window);
    CallLog log;
    ProbeControl c(window.Ctx(), log, "c");
    root.AddControl(&c);
    std::vector<std::pair<Point, Point>> events;
    c.Resized.Subscribe([&](Control*, ResizeEventArgs& e) {
        events.push_back({Point(e.OldWidth, e.OldHeight), Point(e.NewWidth, e.NewHeight)});
    });
    // The position is already 0,0 and nothing is forced, so no event may follow. The forced call
    // below raises one whose old and new sizes are equal.
    c.Move(0, 0, true, false);
    EXPECT_TRUE(events.empty());
    c.Move(0, 0, true, true);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, events[0].second);
    // Sizes are held at 1 or more, so 0 and -5 both end as 1.
    c.Resize(0, -5, true, false);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(c.Size(), Point(1, 1));
    EXPECT_EQ(events[1].second, Point(1, 1));
}

TEST(Geometry, CenterToWindowUsesIntegerDivision)
{
    FakeWindow window(1.0f, Point(1000, 800));
    TestRoot root(window);
    CallLog log;
    ProbeControl c(window.Ctx(), log, "c");
    c.Resize(101, 10);
    root.AddControl(&c);
    c.CenterToWindow();
    // (1000 - 101) / 2 is 449.5, and the half pixel is dropped.
    EXPECT_EQ(c.Left(), 449);
}

struct AnchorCase {
    const char* name;
    AnchorStyles anchor;
    int newWidth;
    Rectangle expected;
    // Lets the test framework print a readable case name when a case fails.
    friend void PrintTo(const AnchorCase& c, std::ostream* os) { *os << c.name; }
};

class Anchors : public ::testing::TestWithParam<AnchorCase> {};

// A 50-wide child at left 340 in a 400-wide container (right distance 10).
TEST_P(Anchors, FollowTheEdgesTheyAreAnchoredTo)
{
    FakeWindow window;
    TestRoot root(window);
    CallLog log;
    ProbeContainer parent(window.Ctx(), log, "parent");
    ProbeControl child(window.Ctx(), log, "child");
    parent.Move(0, 0, 400, 400);
    root.AddControl(&parent);
    child.Move(340, 20, 50, 30);
    parent.AddControl(&child);
    child.SetAnchor(GetParam().anchor);
    parent.Resize(GetParam().newWidth, 400);
    // The cases compare x and width; the y and height in the expected rectangles are not checked.
    EXPECT_EQ(child.GetRectangle().x, GetParam().expected.x);
    EXPECT_EQ(child.GetRectangle().width, GetParam().expected.width);
}

// Right anchoring keeps the distance of 10: at width 300, x is 300 - 10 - 50 = 240, and at width
// 40 the result of -20 is raised to 1. Anchoring both sides keeps x at 340 and changes the width:
// 500 - 340 - 10 = 150, while at 100 the negative result is raised to 1.
INSTANTIATE_TEST_SUITE_P(Cases, Anchors,
                         ::testing::Values(AnchorCase{"RightOnly", AnchorTopRight, 300, Rectangle(240, 20, 50, 30)},
                                           AnchorCase{"RightOnlyPushedPastLeft", AnchorTopRight, 40, Rectangle(1, 20, 50, 30)},
                                           AnchorCase{"LeftOnlyStays", AnchorTopLeft, 300, Rectangle(340, 20, 50, 30)},
                                           AnchorCase{"BothStretch", AnchorTopAndSides, 500, Rectangle(340, 20, 150, 30)},
                                           AnchorCase{"BothNeverBelowOne", AnchorTopAndSides, 100, Rectangle(340, 20, 1, 30)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Geometry, FrozenAnchorsKeepTheirDistances)
{
    FakeWindow window;
    TestRoot root(window);
    CallLog log;
    ProbeControl child(window.Ctx(), log, "child");
    child.Move(100, 100, 50, 50);
    root.AddControl(&child);
    // The distances are read before the freeze, then compared after both a move of the child and a
    // resize of its parent.
    const int right = child.RightAnchor(), bottom = child.BottomAnchor();
    child.FreezeAnchors();
    child.Move(10, 10, 20, 20);
    root.Resize(600, 600);
    EXPECT_EQ(child.RightAnchor(), right);
    EXPECT_EQ(child.BottomAnchor(), bottom);
}

TEST(Geometry, ChildWithoutVerticalScrollStaysWhenTheParentScrolls)
{
    FakeWindow window;
    TestRoot root(window);
    CallLog log;
    ProbeContainer parent(window.Ctx(), log, "parent");
    ProbeControl fixed(window.Ctx(), log, "fixed");
    ProbeControl moving(window.Ctx(), log, "moving");
    parent.Move(10, 10, 300, 300);
    fixed.Move(0, 50, 10, 10);
    moving.Move(0, 50, 10, 10);
    fixed.SetApplyContainerScrollY(false);
    root.AddControl(&parent);
    parent.AddControl(&fixed);
    parent.AddControl(&moving);
    parent.SetScrollY(100);
    // Both children start at window y 10 + 50 = 60. The scroll of 100 is subtracted for the moving
    // one alone, which gives -40.
    EXPECT_EQ(fixed.WindowPosition(), Point(10, 60));
    EXPECT_EQ(moving.WindowPosition(), Point(10, -40));
    EXPECT_EQ(moving.WindowToControl(moving.WindowPosition()), Point(0, 0));
}

TEST(Geometry, LayoutAtATemporarySizeRestoresWithOneResize)
{
    FakeWindow window;
    TestRoot root(window);
    CallLog log;
    ProbeContainer box(window.Ctx(), log, "box");
    ProbeControl stretched(window.Ctx(), log, "stretched");
    box.Move(0, 0, 300, 200);
    root.AddControl(&box);
    std::vector<std::pair<Point, Point>> events;
    box.Resized.Subscribe([&](Control*, ResizeEventArgs& e) {
        events.push_back({Point(e.OldWidth, e.OldHeight), Point(e.NewWidth, e.NewHeight)});
    });
    // The requested height of 0 is raised to 1, so children are laid out in a box of 100 by 1
    // until the layout ends.
    box.BeginLayout(100, 0);
    EXPECT_TRUE(box.IsDoingLayout());
    EXPECT_EQ(box.Size(), Point(100, 1));
    stretched.Move(10, 0, 80, 1);
    box.AddControl(&stretched);
    // Anchored at the temporary width, the child has a right distance of 100 - 10 - 80 = 10. Back
    // at width 300 it therefore becomes 300 - 10 - 10 = 280 wide.
    stretched.SetAnchor(AnchorTopAndSides);
    box.EndLayout(true);
    EXPECT_FALSE(box.IsDoingLayout());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, Point(100, 1));
    EXPECT_EQ(events[0].second, Point(300, 200));
    EXPECT_EQ(stretched.Width(), 280);
    // The content ends at y 1, and the padding of 5 makes the height 6.
    box.ResizeToContent(5, false, true, false);
    EXPECT_EQ(box.Height(), 6);
}

TEST(Geometry, ClipRegionPixelOffsets)
{
    FakeWindow window;
    TestRoot root(window);
    Panel panel(window.Ctx(), Color());
    panel.Move(10, 10, 50, 40);
    panel.SetClipRegionEnabled(true);
    root.AddControl(&panel);
    // The first offset moves the right edge of the clip outward, from 60 to 61, so the width grows
    // from 50 to 51.
    panel.SetClipRegionPixelOffset(1, 1, 0, 0);
    window.RenderFrame();
    ASSERT_FALSE(window.Graphics().clips.empty());
    EXPECT_EQ(window.Graphics().clips[0].rect.width, 51.0f);
    // The third offset moves the left edge inward to 11 and keeps the right edge at 60, which
    // leaves 49.
    panel.SetClipRegionPixelOffset(0, 0, 1, 1);
    window.RenderFrame();
    EXPECT_EQ(window.Graphics().clips[0].rect.x, 11.0f);
    EXPECT_EQ(window.Graphics().clips[0].rect.width, 49.0f);
}

TEST(Geometry, DpiRoundingHalvesToEvenAndSaturates)
{
    // A product halfway between two integers goes to the even one, so 2.5 and 3.5 become 2 and 4.
    // A product beyond the integer range stops at the largest value instead of overflowing.
    EXPECT_EQ(DpiScaling::ScaleCustom(60.0f, 1.25f), 75);
    EXPECT_EQ(DpiScaling::ScaleCustom(5.0f, 0.5f), 2);  // 2.5
    EXPECT_EQ(DpiScaling::ScaleCustom(7.0f, 0.5f), 4);  // 3.5
    EXPECT_EQ(DpiScaling::ScaleCustom(3.0e9f, 1.0f), INT32_MAX);
    FakeWindow window(1.75f);
    CallLog log;
    ProbeControl c(window.Ctx(), log, "c");
    ScrollContainer scroll(window.Ctx());
    // At a scale of 1.75, 105 corresponds to 60 unscaled units and 7 to 4.
    EXPECT_EQ(scroll.scrollStepSize, 105);
    EXPECT_EQ(scroll.scrollbarSizeCollapsed, 7);
}

TEST(Dirty, SettersMarkOnlyOnChange)
{
    FakeWindow window;
    TestRoot root(window);
    CallLog log;
    ProbeControl c(window.Ctx(), log, "c");
    root.AddControl(&c);
    // Attaching the control can mark the window dirty, so the flag is cleared before the setters
    // are judged.
    window.ClearDirty();
    int visibilityEvents = 0;
    c.VisibilityChanged.Subscribe([&](Control*) { visibilityEvents++; });
    c.SetVisible(true);
    c.SetToolTip("");
    EXPECT_FALSE(window.IsDirty());
    EXPECT_EQ(visibilityEvents, 0);
    float nan = std::nanf("");
    // NaN compares unequal to itself, so a plain comparison would report a change on every call.
    // Two NaN values must count as the same.
    EXPECT_FALSE(c.SetAndMarkDirty(nan, std::nanf("")));
    c.SetToolTip("tip");
    EXPECT_TRUE(window.IsDirty());
}

class Ticker : public Control {
public:
    using Control::Control;
    void Tick(float dt) override
    {
        Control::Tick(dt);
        ticks++;
    }
    int ticks = 0;
};

// Recounts from scratch what the containers keep as a running number. A container that ticks
// counts as well as its descendants, the starting container is left out, and visibility plays no
// part.
int CountTicking(const Container& c)
{
    int n = 0;
    for (Control* child : c.Controls()) {
        n += child->TickEnabled() ? 1 : 0;
        if (auto* inner = dynamic_cast<Container*>(child))
            n += CountTicking(*inner);
    }
    return n;
}

TEST(Ticking, CountsEqualTheTickingDescendantsThroughRandomEdits)
{
    FakeWindow window;
    TestRoot root(window);
    CallLog log;
    std::vector<std::unique_ptr<ProbeContainer>> boxes;
    std::vector<std::unique_ptr<Ticker>> tickers;
    for (int i = 0; i < 6; i++)
        boxes.push_back(std::make_unique<ProbeContainer>(window.Ctx(), log, "box"));
    for (int i = 0; i < 20; i++)
        tickers.push_back(std::make_unique<Ticker>(window.Ctx()));
    // A fixed seed gives the same sequence of edits on each run, so a failing step can be
    // reproduced.
    std::mt19937 rng(7);
    root.AddControl(boxes[0].get());
    // Box i goes into one of the boxes before it, which rules out cycles and connects the whole
    // set to the root through box 0.
    for (int i = 1; i < 6; i++)
        boxes[size_t(rng() % size_t(i))]->AddControl(boxes[size_t(i)].get());
    for (int step = 0; step < 400; step++) {
        Ticker& t = *tickers[rng() % tickers.size()];
        switch (rng() % 4) {
        case 0:
            t.RequestTickEnabled(true);
            break;
        case 1:
            // Tick requests are counted, so one is withdrawn only while at least one is
            // outstanding.
            if (t.TickEnabledCount() > 0)
                t.RequestTickEnabled(false);
            break;
        case 2:
            if (t.ParentContainer())
                t.ParentContainer()->RemoveControl(&t);
            break;
        default:
            // A ticker is added only while it has no parent. It may have gained or lost requests
            // while detached, so attaching must carry its current state into the counts.
            if (!t.ParentContainer())
                boxes[rng() % boxes.size()]->AddControl(&t);
        }
        ASSERT_EQ(root.NumControlsTickEnabled(), CountTicking(root)) << "step " << step;
        // Checking the inner boxes too catches an error that would cancel out at the root, and
        // names the step that caused it.
        for (auto& b : boxes)
            ASSERT_EQ(b->NumControlsTickEnabled(), CountTicking(*b)) << "step " << step;
    }
}

TEST(Ticking, HiddenSubtreesDoNotTickAndTheirCountsStay)
{
    FakeWindow window;
    TestRoot root(window);
    CallLog log;
    ProbeContainer box(window.Ctx(), log, "box");
    Ticker inside(window.Ctx()), outside(window.Ctx());
    root.AddControl(&box);
    box.AddControl(&inside);
    root.AddControl(&outside);
    inside.RequestTickEnabled(true);
    outside.RequestTickEnabled(true);
    EXPECT_EQ(root.NumControlsTickEnabled(), 2);
    root.TickWithChildren(0.01f);
    // Hiding the box stops the second tick from reaching its child, but the counts must stay as
    // they are, since they follow tick requests and not visibility.
    box.SetVisible(false);
    root.TickWithChildren(0.01f);
    EXPECT_EQ(inside.ticks, 1);
    EXPECT_EQ(outside.ticks, 2);
    EXPECT_EQ(root.NumControlsTickEnabled(), 2);
}

TEST(Ticking, DestroyingAnAttachedContainerTakesItsTickersOutOfTheCounts)
{
    FakeWindow window;
    TestRoot root(window);
    Ticker ticker(window.Ctx());
    ticker.RequestTickEnabled(true);
    {
        CallLog log;
        ProbeContainer box(window.Ctx(), log, "box");
        root.AddControl(&box);
        // The ticker was enabled before it had a parent, so adding it must raise the count of the
        // box and of the root above it.
        box.AddControl(&ticker);
        EXPECT_EQ(root.NumControlsTickEnabled(), 1);
    }
    EXPECT_EQ(root.NumControlsTickEnabled(), 0);
    // The ticker outlives the box, whose destructor must clear this pointer or it would dangle.
    EXPECT_EQ(ticker.ParentContainer(), nullptr);
}

TEST(Ticking, AControlRemovedByAnEarlierTickIsNotTicked)
{
    FakeWindow window;
    TestRoot root(window);
    Ticker first(window.Ctx()), second(window.Ctx());
    root.AddControl(&first);
    root.AddControl(&second);
    first.RequestTickEnabled(true);
    second.RequestTickEnabled(true);
    // The removal happens while the root is walking its children, so the walk must cope with a
    // list that changes under it.
    first.Ticking.Subscribe([&](Control*, float) { root.RemoveControl(&second); });
    root.TickWithChildren(0.01f);
    EXPECT_EQ(first.ticks, 1);
    EXPECT_EQ(second.ticks, 0);
}

TEST(Containers, ContentRectAndDrawingCull)
{
    FakeWindow window;
    TestRoot root(window);
    CallLog log;
    ProbeContainer box(window.Ctx(), log, "box");
    box.Move(0, 0, 100, 100);
    root.AddControl(&box);
    Panel touching(window.Ctx(), Color(255, 0, 0));
    Panel outside(window.Ctx(), Color(0, 255, 0));
    // The box ends at x 100. A child starting exactly there is still drawn, while one starting at
    // 101 is culled.
    touching.Move(100, 10, 20, 20);
    outside.Move(101, 10, 20, 20);
    box.AddControl(&touching);
    box.AddControl(&outside);
    window.RenderFrame();
    const auto fills = window.Graphics().Of(PrimitiveKind::FillRectangle);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].color.value, Color(255, 0, 0).value);
    EXPECT_FLOAT_EQ(fills[0].rect.x, 100.0f);
    outside.SetVisible(false);
    touching.Move(10, 20, 30, 40);
    // The rectangle starts at the origin, not at the child's own corner, and reaches to 10 + 30
    // and 20 + 40. The hidden panel does not count, or the width would be 121.
    EXPECT_EQ(box.GetContentRect(), Rectangle(0, 0, 40, 60));
}

} // namespace
} // namespace ostra::testing
