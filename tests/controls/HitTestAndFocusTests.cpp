/*
 * Checks which control a point resolves to and where keyboard focus goes. Both halves build a
 * small control tree under a TestRoot on a FakeWindow. The hit cases ask the root directly through
 * GetControlAt, while the focus tests drive a FocusTree through its own calls or through synthetic
 * clicks and keys. The focused control is read through a static function, so it is state shared
 * between tests, and each focus test finishes with it null.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "support/FakeWindow.h"
#include "support/InputHelpers.h"
#include "support/TestRoot.h"

namespace ostra::testing {
namespace {

struct HitCase {
    const char* name;
    Point point;
    const char* expected;
    // Expected position relative to the control found: for InsideChild, (60, 70) less the child's
    // origin (50, 50) gives (10, 20).
    Point local;
    friend void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }
};

// root: plainOnTop (added last, 100..300) overlaps box (0..200); box holds child (50..100).
class HitTest : public ::testing::TestWithParam<HitCase> {};

TEST_P(HitTest, FindsTheControlUnderThePoint)
{
    FakeWindow window;
    TestRoot root(window);
    CallLog log;
    ProbeContainer box(window.Ctx(), log, "box");
    ProbeControl child(window.Ctx(), log, "child");
    ProbeControl plainOnTop(window.Ctx(), log, "plainOnTop");
    ProbeControl hidden(window.Ctx(), log, "hidden");
    box.Move(0, 0, 200, 200);
    child.Move(50, 50, 50, 50);
    plainOnTop.Move(100, 100, 200, 200);
    hidden.Move(400, 400, 50, 50);
    // Its bounds contain (410, 410), so HiddenSkipped would find it if visibility were ignored.
    hidden.SetVisible(false);
    root.AddControl(&box);
    box.AddControl(&child);
    root.AddControl(&plainOnTop);
    root.AddControl(&hidden);
    Point local;
    Control* found = root.GetControlAt(GetParam().point, local);
    // A std::string on the left makes EXPECT_EQ compare text; two const char pointers would be
    // compared by address.
    const std::string name = found == &root ? "root" : found == &box ? "box" : found == &child ? "child"
                             : found == &plainOnTop ? "plainOnTop" : found == &hidden ? "hidden" : "none";
    EXPECT_EQ(name, GetParam().expected);
    EXPECT_EQ(local, GetParam().local);
}

INSTANTIATE_TEST_SUITE_P(
    Points, HitTest,
    ::testing::Values(HitCase{"InsideChild", Point(60, 70), "child", Point(10, 20)},
                      // The container wins where it overlaps a later plain sibling.
                      HitCase{"ContainerBeforePlainSibling", Point(150, 150), "box", Point(150, 150)},
                      HitCase{"PlainSiblingOutsideContainer", Point(250, 250), "plainOnTop", Point(150, 150)},
                      HitCase{"RightEdgeExcluded", Point(100, 60), "box", Point(100, 60)},
                      HitCase{"HiddenSkipped", Point(410, 410), "root", Point(410, 410)}),
    [](const auto& info) { return std::string(info.param.name); });

// Expected tab order is a, b, c, since group sits between a and c and holds b and skipped. Members
// are built in declaration order, so window and log must stay above the controls that take them.
struct FocusTree {
    FakeWindow window;
    TestRoot root{window};
    CallLog log;
    ProbeContainer scope{window.Ctx(), log, "scope"};
    ProbeContainer group{window.Ctx(), log, "group"};
    ProbeControl a{window.Ctx(), log, "a"};
    ProbeControl b{window.Ctx(), log, "b"};
    ProbeControl skipped{window.Ctx(), log, "skipped"};
    ProbeControl c{window.Ctx(), log, "c"};

    FocusTree()
    {
        scope.managesFocus = true;
        for (ProbeControl* p : {&a, &b, &skipped, &c})
            p->canFocus = true;
        skipped.allowAutoFocus = false;
        root.AddControl(&scope);
        scope.AddControl(&a);
        scope.AddControl(&group);
        group.AddControl(&b);
        group.AddControl(&skipped);
        scope.AddControl(&c);
    }
};

TEST(Focus, TabWalksDepthFirstSkipsNonAutoFocusAndWraps)
{
    FocusTree t;
    std::vector<Control*> visited;
    for (int i = 0; i < 4; i++) {
        t.scope.FocusToNextControl(true);
        visited.push_back(Container::FocusedControl());
    }
    // Three steps reach c past skipped, and the fourth starts again at a.
    EXPECT_EQ(visited, (std::vector<Control*>{&t.a, &t.b, &t.c, &t.a}));
    t.scope.SetFocusedControl(nullptr, false);
}

TEST(Focus, PressGrabsFocusEvenWithoutAutoFocusAndHidingClearsIt)
{
    FocusTree t;
    // The tree sets no bounds of its own, so the target of the click at (10, 10) gets them here.
    t.skipped.Move(0, 0, 50, 50);
    Click(t.window, Point(10, 10));
    EXPECT_EQ(Container::FocusedControl(), &t.skipped);
    // Hiding the parent keeps the focus; hiding the control drops it.
    t.group.SetVisible(false);
    EXPECT_EQ(Container::FocusedControl(), &t.skipped);
    t.group.SetVisible(true);
    t.skipped.SetVisible(false);
    EXPECT_EQ(Container::FocusedControl(), nullptr);
}

TEST(Focus, ClearKeyboardFocusFromAnyControlOfTheScope)
{
    FocusTree t;
    t.a.GrabKeyboardFocus();
    ASSERT_TRUE(t.a.HasKeyboardFocus());
    t.c.ClearKeyboardFocus();
    EXPECT_EQ(Container::FocusedControl(), nullptr);
    // No tab suffix, so the handler received false for its tab argument.
    EXPECT_EQ(t.log.back(), "a: lost focus");
}

TEST(Focus, TabGoesToTheFocusContainerNotTheFocusedControl)
{
    FocusTree t;
    t.a.GrabKeyboardFocus();
    t.log.clear();
    TypeKey(t.window, Keys::Tab);
    EXPECT_EQ(Container::FocusedControl(), &t.b);
    // OnKey matches both OnKeyDown and OnKeyUp entries; focus entries from the move to b are
    // allowed.
    for (const std::string& entry : t.log)
        EXPECT_EQ(entry.find("OnKey"), std::string::npos) << entry;
    // Other keys go to the focused control, then to the application.
    TypeKey(t.window, Keys::A);
    EXPECT_EQ(t.log.back(), "b: OnKeyUp 65");
    EXPECT_EQ(t.window.app.keys.back(), "app up 65");
    t.scope.SetFocusedControl(nullptr, false);
}

} // namespace
} // namespace ostra::testing
