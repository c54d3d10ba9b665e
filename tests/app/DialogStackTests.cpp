/*
 * Checks how dialogs stack on the root, answer keys and the pointer, animate and place themselves.
 * Each test builds its own root scene, shows small dialogs in it and drives them through the
 * window with keys, clicks and frame ticks. Tests about order and results turn transitions off, so
 * that showing and closing take effect at once. Transition tests tick in fixed steps of 1/36
 * second, which makes the expected fractions exact. Dialogs are locals declared after the scene,
 * and their callbacks write into locals that are checked afterwards.
 */
#include <gtest/gtest.h>

#include "RootFixture.h"
#include "controls/Panel.h"
#include "controls/dialogs/Dialog.h"
#include "controls/transitions/ShowTransition.h"

namespace ostra::testing {
namespace {

// A dialog of 200 by 100 whose acceptance is fixed by the test. The placement numbers in the tests
// below depend on that size.
class TestDialog : public Dialog {
public:
    TestDialog(ControlWindow& w, DialogFlags f, bool accept = true) : Dialog(w, f), accept(accept) { Resize(200, 100); }
    bool CanAccept() const override { return accept; }
    bool accept;
};

TEST(DialogKeys, EnterClosesOnlyWhileAcceptingAndTheCallbackRunsAfterThePop)
{
    for (const Keys key : {Keys::Enter, Keys::KeypadEnter}) {
        RootScene s;
        // This dialog stays on the stack under the next one, so the second key press also shows
        // that only the top dialog takes the key.
        TestDialog refusing(s.window, DialogDefault | DialogNoTransition, false);
        refusing.ShowDialogAsync();
        TypeKey(s.window, key);
        EXPECT_EQ(s.root.TopDialog(), &refusing);
        TestDialog d(s.window, DialogDefault | DialogNoTransition);
        // Starts as true so that the check fails if the callback never runs. The callback may rely
        // on its dialog being off the stack, for example to show another one.
        bool wasOnStack = true;
        DialogResult got = DialogResult::None;
        d.ShowDialogAsync([&](DialogResult r) {
            got = r;
            wasOnStack = s.root.IsOnDialogStack(&d);
        });
        TypeKey(s.window, key);
        EXPECT_EQ(got, DialogResult::OK);
        EXPECT_FALSE(wasOnStack);
        EXPECT_EQ(s.root.TopDialog(), &refusing);
    }
}

TEST(DialogKeys, EscapeCancelsUnlessAlreadyHandled)
{
    RootScene s;
    TestDialog d(s.window, DialogDefault | DialogNoTransition);
    DialogResult got = DialogResult::None;
    d.ShowDialogAsync([&](DialogResult r) { got = r; });
    // The event is sent straight to the dialog because the handled mark must already be set when
    // it arrives.
    KeyEventArgs handled(Keys::Escape, ModifierKeys::None, false, 0);
    handled.MarkHandled();
    d.SendKeyDown(handled);
    EXPECT_EQ(got, DialogResult::None);
    TypeKey(s.window, Keys::Escape);
    EXPECT_EQ(got, DialogResult::Cancel);
    EXPECT_EQ(d.GetDialogResult(), DialogResult::Cancel);
    // Showing again starts from None.
    d.ShowDialogAsync();
    EXPECT_EQ(d.GetDialogResult(), DialogResult::None);
}

TEST(DialogStack, LayersStartAt1000AndStepBy100)
{
    RootScene s;
    // The first dialog takes layer 1000 and the second 1000 + 100 = 1100. Closing the second frees
    // its layer, so the third gets 1100 again instead of 1200.
    TestDialog a(s.window, DialogNoTransition), b(s.window, DialogNoTransition), c(s.window, DialogNoTransition);
    a.ShowDialogAsync();
    b.ShowDialogAsync();
    EXPECT_EQ(a.ClipLayer(), 1000);
    EXPECT_EQ(b.ClipLayer(), 1100);
    b.Close(DialogResult::Cancel);
    c.ShowDialogAsync();
    EXPECT_EQ(c.ClipLayer(), 1100);
}

// A dialog closing itself from under another removes itself, not the top
// one; a later dialog takes a layer above the top one.
TEST(DialogStack, CloseRemovesTheDialogThatAsksWhereverItStands)
{
    RootScene s;
    TestDialog a(s.window, DialogNoTransition), b(s.window, DialogNoTransition), c(s.window, DialogNoTransition);
    a.ShowDialogAsync();
    b.ShowDialogAsync();
    a.Close(DialogResult::OK);
    ASSERT_EQ(s.root.Dialogs(), (std::vector<Dialog*>{&b}));
    EXPECT_TRUE(b.Visible());
    EXPECT_FALSE(a.HasParent());
    c.ShowDialogAsync();
    // The remaining dialog keeps layer 1100 although it is now alone. The new layer is taken from
    // the top one, 1100 + 100, not from the number of dialogs; counting would give 1100 twice and
    // mix the two.
    EXPECT_EQ(c.ClipLayer(), 1200);
}

TEST(DialogStack, CloseOfADialogNotOnTheStackDoesNothing)
{
    RootScene s;
    TestDialog shown(s.window, DialogNoTransition), never(s.window, DialogNoTransition);
    shown.ShowDialogAsync();
    // The first close pops the dialog and runs its callback. The second finds it gone, so it must
    // neither run the callback again nor pop the dialog beneath.
    int calls = 0;
    never.ShowDialogAsync([&](DialogResult) { calls++; });
    never.Close(DialogResult::OK);
    never.Close(DialogResult::OK);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(s.root.Dialogs(), (std::vector<Dialog*>{&shown}));
}

TEST(DialogTransitions, SpeedSixAdvancesAmountShadowBlurAndAlpha)
{
    RootScene s;
    TestDialog d(s.window, DialogDefaultLargeDialog);
    d.ShowDialogAsync();
    // Showing only queues the transition. The dialog appears with the first tick, yet input is
    // blocked from the moment it is queued.
    EXPECT_FALSE(d.Visible());
    EXPECT_FALSE(s.root.CanAcceptInput());
    // At speed 6 a tick of 1/36 second advances the amount by 6/36 = 1/6. Blur and alpha equal the
    // amount and the shadow is half of it, 1/12.
    s.window.TickFrame(1.0f / 36.0f);
    EXPECT_TRUE(d.Visible());
    EXPECT_NEAR(d.LayerShadow(), 1.0f / 12.0f, 1e-5f);
    EXPECT_NEAR(d.LayerBlur(), 1.0f / 6.0f, 1e-5f);
    EXPECT_NEAR(d.ClipRegionAlpha(), 1.0f / 6.0f, 1e-5f);
    // Five more steps bring the amount to 6/6, where the shadow rests at 0.5, the blur at 1 and
    // input is accepted again.
    for (int i = 0; i < 5; i++)
        s.window.TickFrame(1.0f / 36.0f);
    EXPECT_TRUE(s.root.CanAcceptInput());
    EXPECT_FLOAT_EQ(d.LayerShadow(), 0.5f);
    EXPECT_FLOAT_EQ(d.LayerBlur(), 1.0f);
    // Hiding ends with the dialog removed and its layer effects reset.
    d.Close(DialogResult::Cancel);
    EXPECT_TRUE(d.Visible());
    s.SettleTransitions();
    EXPECT_FALSE(d.HasParent());
    EXPECT_FALSE(d.Visible());
    EXPECT_EQ(d.LayerShadow(), 0.0f);
    EXPECT_EQ(d.LayerBlur(), 0.0f);
    EXPECT_EQ(d.ClipRegionAlpha(), 1.0f);
}

TEST(DialogTransitions, ShowTransitionsRunOneAtATimeAndBlockInput)
{
    RootScene s;
    TestDialog a(s.window, DialogDefaultLargeDialog), b(s.window, DialogDefaultLargeDialog);
    a.ShowDialogAsync();
    b.ShowDialogAsync();
    // Five steps take the first dialog to 5/6, and the second has not moved because its transition
    // waits in the queue.
    for (int i = 0; i < 5; i++)
        s.window.TickFrame(1.0f / 36.0f);
    EXPECT_NEAR(a.ClipRegionAlpha(), 5.0f / 6.0f, 1e-5f);
    EXPECT_FALSE(b.Visible());
    // Nothing is under the pointer while one is queued.
    Point local;
    EXPECT_EQ(s.window.input.GetCapturedControlAtCoord(Point(5, 5), local), nullptr);
    // The tick that finishes the first starts the second.
    s.window.TickFrame(1.0f / 36.0f);
    EXPECT_FLOAT_EQ(a.ClipRegionAlpha(), 1.0f);
    EXPECT_TRUE(b.Visible());
    // The second transition makes a whole step of 1/6 within that same tick, so no frame is lost
    // between the two.
    EXPECT_NEAR(b.ClipRegionAlpha(), 1.0f / 6.0f, 1e-5f);
}

TEST(DialogTransitions, ClosingWhileAppearingFinishesAppearingFirst)
{
    RootScene s;
    TestDialog d(s.window, DialogDefaultLargeDialog);
    d.ShowDialogAsync();
    s.window.TickFrame(1.0f / 36.0f);
    d.Close(DialogResult::OK);
    // Entry 0 is the alpha after the first tick, 1/6, so entry i is (i + 1)/6 while the dialog
    // appears. The close is queued behind that, and 12 ticks in all cover six steps in and six
    // steps out.
    std::vector<float> alphas{d.ClipRegionAlpha()};
    for (int i = 0; i < 11; i++) {
        s.window.TickFrame(1.0f / 36.0f);
        alphas.push_back(d.ClipRegionAlpha());
    }
    for (int i = 1; i < 5; i++)
        EXPECT_GT(alphas[size_t(i)], alphas[size_t(i - 1)]) << i;
    // The fall is checked from entry 6 because entry 5 is the tick where appearing hands over to
    // hiding.
    for (int i = 6; i < 10; i++)
        EXPECT_LT(alphas[size_t(i)], alphas[size_t(i - 1)]) << i;
    EXPECT_FALSE(d.HasParent());
}

TEST(DialogTransitions, ResizeCompletesAnimationsCancelsCloseOnResizeAndRecentres)
{
    RootScene s;
    TestDialog centred(s.window, DialogDefaultLargeDialog);
    TestDialog closing(s.window, DialogNoTransition | DialogCloseOnResize);
    centred.ShowDialogAsync();
    DialogResult got = DialogResult::None;
    closing.ShowDialogAsync([&](DialogResult r) { got = r; });
    // The window's size is set along with the root's so that both agree. The resize finishes the
    // queued transition, cancels the dialog that closes on resize and centres the other: (600 -
    // 200) / 2 = 200 and (400 - 100) / 2 = 150.
    s.window.size = Point(600, 400);
    s.root.Resize(600, 400);
    EXPECT_TRUE(s.root.Transitions().empty());
    EXPECT_EQ(got, DialogResult::Cancel);
    EXPECT_EQ(centred.GetRectangle(), Rectangle(200, 150, 200, 100));
}

TEST(DialogPointer, TopDialogClaimsEveryPointUnlessItAllowsClicksOutside)
{
    RootScene s;
    // The root's own panes would otherwise answer the hit tests and hide what the panel and the
    // dialogs do.
    s.HidePanes();
    Panel below(s.window.Ctx(), Color(1, 2, 3));
    below.Move(0, 0, 100, 100);
    s.root.AddControl(&below);
    TestDialog modal(s.window, DialogCenter | DialogNoTransition | DialogCloseIfClickOutside);
    DialogResult got = DialogResult::None;
    modal.ShowDialogAsync([&](DialogResult r) { got = r; });
    Point local;
    // The modal dialog sits centred at (400, 350), far from this point, and still claims it. That
    // keeps the panel below from being reached, and it is also how the click outside gets to the
    // dialog that closes on it.
    EXPECT_EQ(s.root.GetControlAt(Point(10, 10), local), &modal);
    Click(s.window, Point(10, 10));
    EXPECT_EQ(got, DialogResult::Cancel);
    TestDialog open(s.window, DialogCenter | DialogNoTransition | DialogAllowClickOutside);
    open.ShowDialogAsync();
    // With clicks outside allowed, the same point falls through to the panel, while (500, 400)
    // lies inside the centred dialog and still belongs to it.
    EXPECT_EQ(s.root.GetControlAt(Point(10, 10), local), &below);
    EXPECT_EQ(s.root.GetControlAt(Point(500, 400), local), &open);
}

TEST(DialogPointer, ShowingAndClosingResetTheHover)
{
    RootScene s;
    s.HidePanes();
    Panel below(s.window.Ctx(), Color(1, 2, 3));
    below.Move(0, 0, 100, 100);
    s.root.AddControl(&below);
    int leaves = 0;
    below.PointerLeave.Subscribe([&](Control*) { leaves++; });
    MoveTo(s.window, Point(10, 10));
    ASSERT_EQ(s.window.HoverControl(), &below);
    TestDialog d(s.window, DialogCenter | DialogNoTransition);
    d.ShowDialogAsync();
    // The leave event is sent when the dialog is shown, without a pointer move, so the panel does
    // not stay highlighted beneath it.
    EXPECT_EQ(leaves, 1);
    EXPECT_EQ(s.window.HoverControl(), nullptr);
    MoveTo(s.window, Point(500, 400));
    EXPECT_NE(s.window.HoverControl(), nullptr);
    // The pointer is over the dialog at this moment. A hover left in place would point at a
    // control that is no longer on the root.
    d.Close(DialogResult::OK);
    EXPECT_EQ(s.window.HoverControl(), nullptr);
}

struct PlaceCase {
    const char* name;
    Point pointer;
    Point expected;
    // GoogleTest finds this friend through its argument and prints the name of a failing case
    // instead of its raw bytes.
    friend void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }
};

class PlaceAtCursor : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceAtCursor, OpensBelowRightAndFlipsAtTheEdges)
{
    RootScene s;
    MoveTo(s.window, GetParam().pointer);
    TestDialog d(s.window, DialogPlaceAtCursor | DialogNoTransition);
    d.ShowDialogAsync();
    EXPECT_EQ(Point(d.Left(), d.Top()), GetParam().expected);
}

// The dialog opens with its corner at the pointer and flips per axis when it would leave the 1000
// by 800 window. At x 900 the right side would be 1100, so the left becomes 900 - 200 = 700. At y
// 750 the bottom would be 850, so the top becomes 750 - 100 = 650.
INSTANTIATE_TEST_SUITE_P(Cases, PlaceAtCursor,
                         ::testing::Values(PlaceCase{"Middle", Point(300, 300), Point(300, 300)},
                                           PlaceCase{"RightEdge", Point(900, 300), Point(700, 300)},
                                           PlaceCase{"BottomEdge", Point(300, 750), Point(300, 650)},
                                           PlaceCase{"Corner", Point(900, 750), Point(700, 650)}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace ostra::testing
