/*
 * Checks how raw window input becomes calls on controls: clicks, double clicks, pointer capture,
 * delayed right presses, wheel, hover, focus and modifier keys. Two probe controls write the calls
 * they receive into one shared log, so the tests can compare order across controls as well as
 * content. The window's clock is moved by hand, which fixes the time between presses. Many tests
 * clear the log after their setup so that the expected list covers just the step in question.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "controls/dialogs/Dialog.h"
#include "platform/settings/Settings.h"
#include "support/FakeWindow.h"
#include "support/InputHelpers.h"
#include "support/TestRoot.h"

namespace ostra::testing {
namespace {

struct Scene {
    FakeWindow window;
    TestRoot root{window};
    // Declared ahead of the probes because they are constructed with a reference to it.
    CallLog log;
    ProbeControl target{window.Ctx(), log, "t"};
    ProbeControl other{window.Ctx(), log, "o"};
    Scene()
    {
        // The controls are 100 pixels square with a 100 pixel gap between them, so x = 110 hits
        // target and x = 310 hits other.
        target.Move(100, 100, 100, 100);
        other.Move(300, 100, 100, 100);
        root.AddControl(&target);
        root.AddControl(&other);
    }
    // Only presses, releases, double clicks and delayed presses.
    CallLog Clicks() const
    {
        CallLog out;
        // Entries are cut at " (" to remove the coordinates. An entry without them is kept whole,
        // because substr accepts npos as its length.
        for (const std::string& e : log)
            if (e.find("OnPointerDown") != std::string::npos || e.find("OnPointerUp") != std::string::npos ||
                e.find("OnMouseDoubleClick") != std::string::npos || e.find("Delayed") != std::string::npos)
                out.push_back(e.substr(0, e.find(" (")));
        return out;
    }
};

TEST(WindowInput, DoubleClickNeedsTheTimeAndUnderFourPixelsOnBothAxes)
{
    Scene s;
    s.target.SetSupportsDoubleClick(true);
    Click(s.window, Point(110, 110));
    s.window.now += 0.2;
    Click(s.window, Point(113, 113));
    // 0.2 seconds and three pixels on both axes still pair. The double click takes the place of
    // the second OnPointerDown, while its release arrives as usual.
    EXPECT_EQ(s.Clicks(), (CallLog{"t: OnPointerDown 1", "t: OnPointerUp 1", "t: OnMouseDoubleClick", "t: OnPointerUp 1"}));
    // The third press is ordinary.
    s.log.clear();
    // Close enough in time and place to pair with the previous press, but that press was already
    // used up by the double click.
    s.window.now += 0.1;
    Click(s.window, Point(113, 113));
    EXPECT_EQ(s.Clicks(), (CallLog{"t: OnPointerDown 1", "t: OnPointerUp 1"}));
    // Four pixels apart: two ordinary clicks.
    s.log.clear();
    // A full second separates the cases, so the next press cannot pair with the click before it.
    s.window.now += 1.0;
    Click(s.window, Point(110, 110));
    s.window.now += 0.1;
    // The distance is four pixels in x and zero in y, so one axis over the limit is enough to
    // refuse.
    Click(s.window, Point(114, 110));
    EXPECT_EQ(s.Clicks(), (CallLog{"t: OnPointerDown 1", "t: OnPointerUp 1", "t: OnPointerDown 1", "t: OnPointerUp 1"}));
    // Too late: ordinary.
    s.log.clear();
    s.window.now += 1.0;
    Click(s.window, Point(120, 120));
    // 0.6 seconds is refused where 0.2 was accepted above, at the same spot, so time alone
    // decides.
    s.window.now += 0.6;
    Click(s.window, Point(120, 120));
    EXPECT_EQ(s.Clicks().size(), 4u);
    // Entries 0 and 1 belong to the first click, so entry 2 is the second press, here an ordinary
    // one.
    EXPECT_EQ(s.Clicks()[2], "t: OnPointerDown 1");
}

TEST(WindowInput, AQuickSecondRightClickSendsOnlyTheRelease)
{
    Scene s;
    Click(s.window, Point(110, 110), 1);
    s.window.now += 0.1;
    s.log.clear();
    Click(s.window, Point(110, 110), 1);
    // Button index 1 is logged as 2. Double clicks are not enabled on target here, yet the quick
    // second press is still withheld and its release delivered.
    EXPECT_EQ(s.Clicks(), (CallLog{"t: OnPointerUp 2"}));
}

TEST(WindowInput, PressesDuringACaptureAreDropped)
{
    Scene s;
    // Capture is taken inside the press handler, while the button is still down.
    s.target.onPress = [&](PointerEventArgs&) { s.target.CapturePointer(); };
    Press(s.window, Point(110, 110));
    ASSERT_EQ(s.window.CaptureControl(), &s.target);
    s.log.clear();
    // The point lies over other, but the press goes neither there nor to the capturing control.
    Press(s.window, Point(310, 110), 1);
    EXPECT_TRUE(s.Clicks().empty());
    // Motion outside still reaches the capturing control, in its coordinates.
    MoveTo(s.window, Point(500, 50));
    // The position is relative to target at (100, 100): 500 - 100 = 400 and 50 - 100 = -50.
    // Negative values are therefore normal during a capture.
    EXPECT_NE(std::find(s.log.begin(), s.log.end(), "t: OnPointerMove (400,-50)"), s.log.end());
    // Releasing the button that started the capture ends it, although the dropped press of button
    // 1 has had no release.
    Release(s.window, 0);
    EXPECT_EQ(s.window.CaptureControl(), nullptr);
}

struct DelayCase {
    const char* name;
    double holdSeconds;
    Point moveBy;      // (0, 0): no move
    bool moveToOther;  // the move lands on another control
    CallLog expected;
    friend void PrintTo(const DelayCase& c, std::ostream* os) { *os << c.name; }
};

class DelayedRightPress : public ::testing::TestWithParam<DelayCase> {};

TEST_P(DelayedRightPress, IsSentLateAtOnceOrDropped)
{
    const DelayCase& c = GetParam();
    Scene s;
    s.target.delayRight = true;
    Press(s.window, Point(150, 150), 1);
    // What the press itself logged is left out, so the expected lists begin with what happens
    // while it is held back.
    s.log.clear();
    s.window.now += c.holdSeconds;
    // The frame time is zero, so it is the change of the clock that makes a held press due. After
    // 0.3 seconds the loop sends it, after 0.1 it does not.
    s.window.TickFrame(0.0f);
    // This flag takes precedence over moveBy, which that case leaves at (0, 0).
    if (c.moveToOther)
        MoveTo(s.window, Point(350, 150));
    else if (!(c.moveBy == Point()))
        MoveTo(s.window, Point(150, 150) + c.moveBy);
    Release(s.window, 1);
    CallLog got;
    // Crossing between controls also logs enter and leave entries, which are not part of the rule
    // tested here.
    for (const std::string& e : s.log)
        if (e.find("OnPointerEnter") == std::string::npos && e.find("OnPointerLeave") == std::string::npos)
            got.push_back(e.substr(0, e.find(" (")));
    EXPECT_EQ(got, c.expected);
}

// A three pixel move sends the held press at once, ahead of the move itself. A move of two pixels
// on both axes is swallowed, and the quick release then arrives alone. Moving onto the other
// control discards the press: target gets nothing more, and other receives the move and the
// release.
INSTANTIATE_TEST_SUITE_P(
    Cases, DelayedRightPress,
    ::testing::Values(DelayCase{"QuickRelease", 0.1, Point(), false, {"t: OnPointerUp 2", "t: event PointerUp"}},
                      DelayCase{"HeldFromTheLoop", 0.3, Point(), false,
                                {"t: OnPointerDownDelayed", "t: event PointerDownDelayed", "t: OnPointerUp 2",
                                 "t: event PointerUp"}},
                      DelayCase{"MovedThreePixels", 0.1, Point(3, 0), false,
                                {"t: OnPointerDownDelayed", "t: event PointerDownDelayed", "t: OnPointerMove",
                                 "t: event PointerMove", "t: OnPointerUp 2", "t: event PointerUp"}},
                      DelayCase{"MovedTwoPixelsIgnored", 0.1, Point(2, 2), false,
                                {"t: OnPointerUp 2", "t: event PointerUp"}},
                      DelayCase{"MovedOntoAnotherControl", 0.1, Point(), true,
                                {"o: OnPointerMove", "o: event PointerMove", "o: OnPointerUp 2", "o: event PointerUp"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WindowInput, APressThatOpensADialogGetsItsReleaseAtOnce)
{
    Scene s;
    Dialog dialog(s.window, DialogNone);
    // Setting the root's top dialog inside the handler stands for a press that opens a dialog,
    // without going through its showing code.
    s.target.onPress = [&](PointerEventArgs&) { s.root.top = &dialog; };
    Press(s.window, Point(110, 110));
    // No release is simulated here, so the OnPointerUp comes from the window itself once the
    // dialog is on top.
    EXPECT_EQ(s.Clicks(), (CallLog{"t: OnPointerDown 1", "t: OnPointerUp 1"}));
    // The dialog is destroyed before the scene, so the root must not keep a pointer to it.
    s.root.top = nullptr;
}

TEST(WindowInput, WheelScalesBySensitivityAndReversesOnlyWithTrackPad)
{
    Scene s;
    // Sensitivity multiplies the movement: 0.5 * 2 is logged as 10 and 1.0 * 2 as 20, so a further
    // factor of ten applies. The reverse setting is already on for the first wheel call but
    // changes the sign only in the second, once track pad controls are on.
    Settings::TrackPadMoveSensitity = 2.0f;
    Settings::ReverseTrackPadY = true;
    Wheel(s.window, Point(110, 110), 1.0, 0.5);
    Settings::TrackPadControls = true;
    Wheel(s.window, Point(110, 110), 0.0, 0.5);
    // These settings are static and outlive the test, so they are set again before later tests
    // run.
    Settings::TrackPadControls = false;
    Settings::ReverseTrackPadY = false;
    Settings::TrackPadMoveSensitity = 10.0f;
    CallLog wheel;
    for (const std::string& e : s.log)
        if (e.find("Wheel") != std::string::npos && e.find("event") == std::string::npos)
            wheel.push_back(e);
    EXPECT_EQ(wheel, (CallLog{"t: OnMouseWheel 0,10", "t: OnMouseHorizontalWheel 20,0", "t: OnMouseWheel 0,-10"}));
}

TEST(WindowInput, HoverFollowsThePointerAndLeavesWithTheWindow)
{
    Scene s;
    MoveTo(s.window, Point(110, 110));
    MoveTo(s.window, Point(310, 110));
    // Reports that the pointer left the window. The hovered control must get its leave call then,
    // since no further move will come to trigger it.
    s.window.input.OnCursorEnter(false);
    CallLog hover;
    for (const std::string& e : s.log)
        if (e.find("Enter") != std::string::npos || e.find("Leave") != std::string::npos)
            hover.push_back(e);
    EXPECT_EQ(hover, (CallLog{"t: OnPointerEnter", "t: OnPointerLeave", "o: OnPointerEnter", "o: OnPointerLeave"}));
    EXPECT_EQ(s.window.HoverControl(), nullptr);
}

TEST(WindowInput, NothingIsRoutedWhileQuittingOrWhileTransitionsRun)
{
    Scene s;
    // While quitting, input is dropped before it reaches either the controls or the application.
    s.window.quitting = true;
    Click(s.window, Point(110, 110));
    TypeKey(s.window, Keys::A);
    EXPECT_TRUE(s.log.empty());
    EXPECT_TRUE(s.window.app.keys.empty());
    s.window.quitting = false;
    // Here the root refuses input instead. Only the click entries are compared.
    s.root.acceptInput = false;
    Click(s.window, Point(110, 110));
    EXPECT_TRUE(s.Clicks().empty());
}

TEST(WindowInput, KeysReachTheFocusedControlTheApplicationAndTheReceiversInOrder)
{
    Scene s;
    // The container writes to its own log, so its entries do not mix with those of the field and
    // the receiver in s.log.
    CallLog log;
    ProbeContainer scope(s.window.Ctx(), log, "scope");
    scope.managesFocus = true;
    scope.Move(0, 400, 300, 300);
    s.root.AddControl(&scope);
    ProbeControl field(s.window.Ctx(), s.log, "field");
    field.canFocus = true;
    scope.AddControl(&field);
    field.GrabKeyboardFocus();
    s.root.keyboardReceivers = {&s.other};
    s.log.clear();
    KeyDown(s.window, Keys::B);
    s.window.input.OnChar('b');
    // Key and character are separate steps, and in both the focused control comes before the
    // receiver. The key code 66 and the character 98 differ because the character is a lower-case
    // b.
    EXPECT_EQ(s.log, (CallLog{"field: OnKeyDown 66", "o: OnKeyDown 66", "field: OnChar 98", "o: OnChar 98"}));
    // The application logs to a list of its own, so its place in the order relative to the
    // controls is not checked.
    EXPECT_EQ(s.window.app.keys, (CallLog{"app down 66"}));
    // With nothing focused and no focus container, Tab still reaches the
    // application and the receivers.
    field.ClearKeyboardFocus();
    KeyDown(s.window, Keys::Tab);
    EXPECT_EQ(s.log.back(), "o: OnKeyDown 258");
    EXPECT_EQ(Container::FocusedControl(), nullptr);
}

TEST(WindowInput, KeyboardFocusEditorFollowsPresses)
{
    Scene s;
    CallLog log;
    ProbeContainer editor(s.window.Ctx(), log, "editor");
    editor.mainEditor = true;
    editor.Move(0, 400, 300, 300);
    s.root.AddControl(&editor);
    ProbeControl inside(s.window.Ctx(), s.log, "inside");
    inside.Move(10, 10, 50, 50);
    editor.AddControl(&inside);
    // The editor starts at (0, 400) and the inner control at (10, 10) within it, so this press
    // lands on the inner control. Focus nevertheless goes to the main editor around it.
    Click(s.window, Point(20, 420));
    EXPECT_EQ(s.window.KeyboardFocusContainer(), &editor);
    EXPECT_TRUE(editor.IsKeyboardFocusEditor());
    editor.SetVisible(false);
    // This press lands on target, which sits directly on the root and has no main editor around
    // it.
    Click(s.window, Point(110, 110));
    EXPECT_EQ(s.window.KeyboardFocusContainer(), nullptr);
}

TEST(WindowInput, AModifierKeyCountsItselfWhilePressedWhateverThePlatformReports)
{
    // X11 reports the modifiers from before a key's own event.
    struct Case {
        Keys key;
        // Uses the GLFW values: 0 for release, 1 for press and 2 for repeat.
        int action;
        int reported;
        int held;
    };
    const int ctrl = int(ModifierKeys::Control), shift = int(ModifierKeys::Shift), alt = int(ModifierKeys::Alt);
    // A pressed or repeated modifier is added to the reported set and a released one removed. Left
    // Alt released with Alt and Shift reported leaves Shift, and right Control released with
    // Control reported leaves nothing. A plain key such as A keeps the reported set.
    for (const Case& c : {Case{Keys::LeftControl, 1, 0, ctrl}, Case{Keys::RightControl, 0, ctrl, 0},
                          Case{Keys::LeftShift, 1, ctrl, ctrl | shift}, Case{Keys::RightAlt, 2, alt, alt},
                          Case{Keys::LeftAlt, 0, alt | shift, shift}, Case{Keys::A, 1, ctrl, ctrl}}) {
        Scene s;
        s.window.input.OnKey(int(c.key), 0, c.action, c.reported);
        EXPECT_EQ(s.window.modifiers, c.held) << int(c.key) << " " << c.action;
    }
}

} // namespace
} // namespace ostra::testing
