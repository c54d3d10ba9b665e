/*
 * Checks the order in which a control, its event subscribers and its ancestors hear about input.
 * Probes in a Tree write to one shared log, and a Send function delivers one event straight to a
 * control, bypassing the window and hit testing. The table then compares the full log, so an
 * extra, missing or reordered call fails the case. Separate tests cover supported double clicks,
 * the stop at a dialog, inherited enabling and long presses.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "support/FakeWindow.h"
#include "support/InputHelpers.h"
#include "support/TestRoot.h"

namespace ostra::testing {
namespace {

// root > outer > inner > probe
struct Tree {
    FakeWindow window;
    TestRoot root{window};
    CallLog log;
    ProbeContainer outer{window.Ctx(), log, "outer"};
    ProbeContainer inner{window.Ctx(), log, "inner"};
    ProbeControl probe{window.Ctx(), log, "probe"};

    Tree()
    {
        outer.Move(10, 10, 500, 500);
        inner.Move(10, 10, 300, 300);
        probe.Move(10, 10, 100, 100);
        root.AddControl(&outer);
        outer.AddControl(&inner);
        inner.AddControl(&probe);
    }
};

struct RoutingCase {
    const char* name;
    bool enabled;
    // Applied to inner alone, so in the disabled cases the absence of outer shows that each
    // ancestor is asked separately.
    bool wantDisabled;
    void (*send)(Control&);
    CallLog expected;
    // GoogleTest finds this friend by argument lookup and prints the case name on a failure
    // instead of the raw bytes of the struct.
    friend void PrintTo(const RoutingCase& c, std::ostream* os) { *os << c.name; }
};

// The position is already local to the control, so (1, 1) appears unchanged in the log entries.
void SendDown(Control& c)
{
    PointerEventArgs e(PointerEventArgs::ButtonLeft, Point(1, 1), false);
    c.SendPointerDown(e);
}
void SendUp(Control& c)
{
    PointerEventArgs e(PointerEventArgs::ButtonLeft, Point(1, 1), false);
    c.SendPointerUp(e);
}
void SendWheel(Control& c)
{
    PointerEventArgs e(0, Point(1, 1), false, 0.0f, 5.0f);
    c.SendMouseWheel(e);
}
void SendDouble(Control& c)
{
    PointerEventArgs e(PointerEventArgs::ButtonLeft, Point(1, 1), false);
    c.SendMouseDoubleClick(e);
}

class Routing : public ::testing::TestWithParam<RoutingCase> {};

// For an enabled press the walk goes from inner to outer before the handler, and in the same
// direction again after it. WheelDisabled logs nothing although inner asks, because the flags set
// here cover only presses and releases.
TEST_P(Routing, CallsHandlersEventsAndAncestorsInOrder)
{
    const RoutingCase& c = GetParam();
    Tree t;
    t.probe.SetEnabled(c.enabled);
    t.inner.wantsDisabledPointerDownNotifies = c.wantDisabled;
    t.inner.wantsDisabledPointerUpNotifies = c.wantDisabled;
    c.send(t.probe);
    EXPECT_EQ(t.log, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    EntryPoints, Routing,
    ::testing::Values(
        RoutingCase{"PressEnabled", true, false, SendDown,
                    {"inner: notify down before", "outer: notify down before", "probe: OnPointerDown 1 (1,1)",
                     "probe: event PointerDown", "inner: notify down after", "inner: event ContainerPointerDownNotify",
                     "outer: notify down after", "outer: event ContainerPointerDownNotify"}},
        // A disabled control notifies only ancestors that asked, twice for a press.
        RoutingCase{"PressDisabled", false, true, SendDown,
                    {"inner: notify down before", "inner: notify down after",
                     "inner: event ContainerPointerDownNotify"}},
        RoutingCase{"PressDisabledNobodyAsks", false, false, SendDown, {}},
        RoutingCase{"ReleaseEnabled", true, false, SendUp,
                    {"probe: OnPointerUp 1", "probe: event PointerUp", "inner: notify up",
                     "inner: event ContainerPointerUpNotify", "outer: notify up",
                     "outer: event ContainerPointerUpNotify"}},
        RoutingCase{"ReleaseDisabled", false, true, SendUp, {"inner: notify up", "inner: event ContainerPointerUpNotify"}},
        RoutingCase{"WheelEnabled", true, false, SendWheel,
                    {"inner: notify wheel before", "outer: notify wheel before", "probe: OnMouseWheel 0,5",
                     "probe: event MouseWheel 0,5", "inner: notify wheel after", "outer: notify wheel after"}},
        RoutingCase{"WheelDisabled", false, true, SendWheel, {}},
        // Without double-click support: a second press and release only.
        RoutingCase{"DoubleClickUnsupported", true, false, SendDouble,
                    {"probe: OnPointerDown 1 (1,1)", "probe: OnPointerUp 1"}}),
    [](const auto& info) { return std::string(info.param.name); });

// With support on, the double click replaces the press and release pair seen in
// DoubleClickUnsupported.
TEST(Routing, DoubleClickWithSupportNotifiesAncestors)
{
    Tree t;
    t.probe.SetSupportsDoubleClick(true);
    SendDouble(t.probe);
    EXPECT_EQ(t.log, (CallLog{"probe: OnMouseDoubleClick (1,1)", "probe: event DoubleClick", "inner: notify double",
                              "outer: notify double"}));
}

// The dialog is itself notified, but above, one level further out, logs nothing in either pass.
TEST(Routing, AncestorWalkStopsAfterTheFirstDialog)
{
    FakeWindow window;
    TestRoot root(window);
    CallLog log;
    ProbeContainer above(window.Ctx(), log, "above");
    Dialog dialog(window, DialogNone);
    ProbeControl probe(window.Ctx(), log, "probe");
    root.AddControl(&above);
    above.AddControl(&dialog);
    dialog.AddControl(&probe);
    dialog.ContainerPointerDownNotify.Subscribe([&](Control*, PointerEventArgs&) { log.push_back("dialog notified"); });
    SendDown(probe);
    EXPECT_EQ(log, (CallLog{"probe: OnPointerDown 1 (1,1)", "probe: event PointerDown", "dialog notified"}));
}

// Nothing is set on probe itself: its answer turns false and then true again purely through outer.
TEST(Routing, EnabledFollowsAncestorsWithoutTouchingTheChild)
{
    Tree t;
    t.outer.SetEnabled(false);
    EXPECT_FALSE(t.probe.Enabled());
    t.outer.SetEnabled(true);
    EXPECT_TRUE(t.probe.Enabled());
}

TEST(Routing, LongPressWithoutSupportIsARightClick)
{
    Tree t;
    PointerEventArgs e(Point(2, 2), 0, 1);
    t.probe.SendTouchLongPress(e);
    // Guards the index below: the before notifications of inner and outer fill entries 0 and 1,
    // which makes the press entry 2.
    ASSERT_GE(t.log.size(), 3u);
    EXPECT_EQ(t.log[2], "probe: OnPointerDown 2 (2,2)");
    // Looked up by value because only the presence of the release matters here, not its place.
    EXPECT_NE(std::find(t.log.begin(), t.log.end(), "probe: OnPointerUp 2"), t.log.end());
}

} // namespace
} // namespace ostra::testing
