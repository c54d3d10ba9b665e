/*
 * Follows drags through their states, from the press over moves, keys and frame ticks to the
 * release, and checks scrolling near edges and the choice between gizmos. Dragger starts its one
 * operation on a press and logs each callback as text, which the tests compare with the expected
 * list. Positions in the log are relative to the control: Rig places it at (100,100), so a press
 * at (110,110) reads (10,10). The running operation is static state of Control, shared by all
 * tests, so a test that presses also has to release.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "controls/ScrollContainer.h"
#include "controls/capture/CaptureOperation.h"
#include "support/FakeWindow.h"
#include "support/InputHelpers.h"
#include "support/TestRoot.h"

namespace ostra::testing {
namespace {

// Uses the enum value as index, so the names must stay in the order in which CaptureOperationState
// declares its values.
const char* StateName(CaptureOperationState s)
{
    static const char* names[] = {"Starting", "Updating", "Ending", "Aborting", "ButtonClick"};
    return names[int(s)];
}

// A control whose press starts its one drag.
class Dragger : public Control {
public:
    Dragger(const ControlContext& ctx, CaptureOperationFlags flags)
        : Control(ctx),
          drag(*this,
               [this](PointerEventArgs& e, CaptureOperationState s, float delta) {
                   // A positive delta marks an update that came from a frame tick; updates from
                   // pointer moves get no suffix.
                   calls.push_back(std::string(StateName(s)) + " " + e.pos.ToString() +
                                   (delta > 0 ? " tick" : ""));
               },
               flags)
    {
    }
    void OnPointerDown(PointerEventArgs& e) override { StartCaptureOperation(e, &drag); }

    // Built before calls, which its callback appends to, so the callback must not run until
    // construction is complete. It first runs after a press.
    CaptureOperation drag;
    std::vector<std::string> calls;
};

struct Rig {
    FakeWindow window;
    TestRoot root{window};
    Dragger dragger;
    explicit Rig(CaptureOperationFlags flags) : dragger(window.Ctx(), flags)
    {
        dragger.Move(100, 100, 200, 200);
        root.AddControl(&dragger);
    }
};

// The usual drag: it follows the pointer and ends when the button is released. The tests add
// further flags to it.
constexpr CaptureOperationFlags kPointer = CaptureUpdateOnPointerMove | CaptureEndOnPointerUp;

struct ThresholdCase {
    const char* name;
    CaptureOperationFlags flags;
    std::vector<Point> moves;
    std::vector<std::string> expected;
    friend void PrintTo(const ThresholdCase& c, std::ostream* os) { *os << c.name; }
};

class Threshold : public ::testing::TestWithParam<ThresholdCase> {};

TEST_P(Threshold, StatesOverMoves)
{
    Rig r(GetParam().flags);
    Press(r.window, Point(110, 110));
    for (Point p : GetParam().moves)
        MoveTo(r.window, p);
    Release(r.window);
    EXPECT_EQ(r.dragger.calls, GetParam().expected);
    // Whether the drag started, was aborted or stayed a click, neither the static operation nor
    // the window's capture may be left behind.
    EXPECT_EQ(Control::captureOperation, nullptr);
    EXPECT_EQ(r.window.CaptureControl(), nullptr);
}

// The threshold is measured on each axis, not as a distance: (113,113) is 3 off on both axes and
// starts nothing, although it is over 4 pixels away, while 4 along x does start. Starting then
// reports the point where the limit was crossed, and that move gives no extra update. Without a
// threshold it reports the press itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, Threshold,
    ::testing::Values(
        ThresholdCase{"BelowThresholdIsAClick", kPointer | CaptureThreshold, {Point(113, 113)}, {}},
        ThresholdCase{"BelowThresholdAborts", kPointer | CaptureThreshold | CaptureSupportsAbortState,
                      {Point(113, 113)}, {"Aborting (13,13)"}},
        ThresholdCase{"FourPixelsStart", kPointer | CaptureThreshold,
                      {Point(113, 110), Point(114, 110), Point(120, 115)},
                      {"Starting (14,10)", "Updating (20,15)", "Ending (20,15)"}},
        ThresholdCase{"SmallThresholdTwoPixels", kPointer | CaptureThresholdSmall, {Point(111, 110), Point(110, 112)},
                      {"Starting (10,12)", "Ending (10,12)"}},
        ThresholdCase{"NoThresholdStartsAtThePress", kPointer, {Point(111, 110)},
                      {"Starting (10,10)", "Updating (11,10)", "Ending (11,10)"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Capture, KeyPressUpdatesAtTheLastPointerPosition)
{
    Rig r(kPointer | CaptureUpdateOnKeyPress);
    Press(r.window, Point(110, 110));
    MoveTo(r.window, Point(130, 140));
    // Discards the start and the move, so that only the effect of the key remains in the log.
    r.dragger.calls.clear();
    PointerEventArgs ignored(0, Point(), false);
    KeyEventArgs key(Keys::LeftShift, ModifierKeys::Shift, false, 0);
    // A key event carries no pointer position. The (30,40) below comes from the last move, 130 -
    // 100 and 140 - 100.
    r.dragger.SendKeyDown(key);
    EXPECT_EQ(r.dragger.calls, (std::vector<std::string>{"Updating (30,40)"}));
    Release(r.window);
}

TEST(Capture, RealTimeDragUpdatesEveryFrameWithoutMoving)
{
    Rig r(kPointer | CaptureRealTimeUpdate);
    Press(r.window, Point(110, 110));
    // Only time passes here; the pointer stays on the press position, and each frame must still
    // give one update.
    r.window.TickFrame(0.02f);
    r.window.TickFrame(0.02f);
    EXPECT_EQ(r.dragger.calls, (std::vector<std::string>{"Starting (10,10)", "Updating (10,10) tick",
                                                         "Updating (10,10) tick"}));
    Release(r.window);
}

// The drag's owner sits in a scroll container; the edge band is 60 pixels.
struct EdgeCase {
    const char* name;
    int viewLeft;
    int pointerX;
    // Pixels scrolled in a single tick. In all cases the pointer is towards the left edge, so the
    // test subtracts it from the starting position.
    int expectedScroll;
    friend void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }
};

class EdgeScroll : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(EdgeScroll, SpeedGrowsAcrossTheBand)
{
    FakeWindow window;
    window.app.averageTickRateMs = 20.0f;  // full speed 10 pixels per tick
    TestRoot root(window);
    ScrollContainer scroll(window.Ctx());
    scroll.Move(GetParam().viewLeft, 100, 400, 300);
    scroll.SetVirtualSizeX(4000);
    root.AddControl(&scroll);
    // Starts away from 0, so there is room to scroll to the left.
    scroll.SetScrollX(1000);
    Dragger dragger(window.Ctx(), kPointer | CaptureScrollNearEdgesX);
    dragger.Move(0, 0, 2000, 300);
    scroll.AddControl(&dragger);
    // Presses in the middle of the view, 200 pixels from either side and well clear of both bands.
    Press(window, Point(GetParam().viewLeft + 200, 200));
    MoveTo(window, Point(GetParam().pointerX, 200));
    // Exactly one tick, because every further one would scroll again.
    window.TickFrame(0.02f);
    EXPECT_EQ(scroll.ScrollX(), 1000 - GetParam().expectedScroll);
    Release(window);
}

// The speed is the depth in the band divided by 60, times 10. With the view starting at 200, x =
// 170 is 30 outside and gives 5, 140 gives the full 10, and 100 gives no more than that. A view at
// the window's edge leaves no space outside, so the band turns inwards: x = 30 gives 5 and x = 0
// gives 10.
INSTANTIATE_TEST_SUITE_P(Cases, EdgeScroll,
                         ::testing::Values(EdgeCase{"InsideViewNoScroll", 200, 210, 0},
                                           EdgeCase{"HalfWayOutside", 200, 170, 5},
                                           EdgeCase{"FullSpeedSixtyOutside", 200, 140, 10},
                                           EdgeCase{"BeyondFullSpeed", 200, 100, 10},
                                           // At the window edge the band lies inside the view.
                                           EdgeCase{"WindowEdgeBandInside", 0, 30, 5},
                                           EdgeCase{"WindowEdgeAtTheEdge", 0, 0, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two operations without callbacks, used only for the gizmo that the flag gives each of them. No
// drag is ever started.
class GizmoOwner : public Control {
public:
    explicit GizmoOwner(const ControlContext& ctx)
        : Control(ctx), first(*this, {}, CaptureGizmoFlag), second(*this, {}, CaptureGizmoFlag)
    {
    }
    CaptureOperation first, second;
};

TEST(Gizmos, RadiusFollowsTheScaleAndTheNearestWins)
{
    FakeWindow window(1.5f);
    TestRoot root(window);
    GizmoOwner owner(window.Ctx());
    root.AddControl(&owner);
    ASSERT_NE(owner.first.Gizmo(), nullptr);
    EXPECT_EQ(owner.first.Gizmo()->Radius, 13);
    // Both gizmos are switched on by hand, as no drawing or hovering takes place that could do it.
    for (CaptureGizmo* g : {owner.first.Gizmo(), owner.second.Gizmo()})
        g->Active = true;
    owner.first.Gizmo()->DisplayPosition = Point(50, 50);
    owner.second.Gizmo()->DisplayPosition = Point(51, 50);
    // At x = 52 the distances are 2 and 1, so the second wins; at 49 they are 1 and 2, and the
    // first does.
    EXPECT_EQ(owner.FindGizmoAtPosition(Point(52, 50), false), owner.second.Gizmo());
    EXPECT_EQ(owner.FindGizmoAtPosition(Point(49, 50), false), owner.first.Gizmo());
    owner.second.Gizmo()->DisplayPosition = Point(50, 50);
    // Both gizmos now share one position, and the tie goes to the one declared first.
    EXPECT_EQ(owner.FindGizmoAtPosition(Point(50, 52), false), owner.first.Gizmo());
    EXPECT_EQ(owner.FindGizmoAtPosition(Point(50, 52), true), nullptr);
}

} // namespace
} // namespace ostra::testing
