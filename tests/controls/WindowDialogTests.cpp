/*
 * Checks the common dialog window: its scaled layout, how buttons and keys close it, what it logs,
 * and how long tooltips are split and shown. A scene sizes the dialog and then creates its
 * controls; the tests show it with a callback and send input through the fake window, reading the
 * result from what the callback stored. The tooltip tests advance time in ticks of a sixtieth of a
 * second and look for the text among the drawn primitives.
 */
#include <gtest/gtest.h>

#include <string>

#include "DialogStackRoot.h"
#include "controls/PanelContainer.h"
#include "controls/dialogs/TooltipLines.h"
#include "controls/dialogs/WindowDialog.h"
#include "controls/widgets/Button.h"
#include "platform/log/Log.h"
#include "support/FakeWindow.h"
#include "support/InputHelpers.h"

namespace ostra::testing {
namespace {

// Both button flags are set, so scenes built with these flags can dereference AcceptButton() and
// CancelButton(); the former is null without DialogCanAccept.
constexpr DialogFlags Flags = DialogCenter | DialogCanAccept | DialogCanCancel | DialogNoTransition;

struct Scene {
    explicit Scene(float scale = 1.0f, DialogFlags flags = Flags, int size = 300)
        : window(scale, Point(1000, 800)), root(window), dialog(window, "Settings", flags)
    {
        dialog.SetInitialSize(size);
        dialog.InitControls();
    }
    // Destruction runs in reverse, so the dialog goes before the root and window it was built on.
    FakeWindow window;
    DialogStackRoot root;
    WindowDialog dialog;
};

struct GeometryCase {
    float scale;
    int titleBar;
    int buttonW;
    int buttonH;
    int margin;
    // GoogleTest finds this by argument lookup and prints the scale in place of the raw bytes of
    // the struct.
    friend void PrintTo(const GeometryCase& c, std::ostream* os) { *os << "scale " << c.scale; }
};

class WindowDialogGeometry : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(WindowDialogGeometry, TitleBarButtonsAndMarginFollowTheScaling)
{
    const GeometryCase& c = GetParam();
    Scene s(c.scale, Flags, 400);
    s.dialog.AddCustomButton("Reset");
    s.dialog.ShowDialogAsync();
    const int W = 400, H = 400;
    EXPECT_EQ(s.dialog.TitleBarHeight(), c.titleBar);
    EXPECT_EQ(s.dialog.HeaderContainer()->Size(), Point(W, c.titleBar));
    EXPECT_EQ(s.dialog.Margin(), c.margin);
    // The row has one margin above the buttons and one below: at scale 1.5 that is 36 + 2 * 12 =
    // 60.
    EXPECT_EQ(s.dialog.BottomButtonsHeight(), c.buttonH + 2 * c.margin);
    const int y = H - c.buttonH - c.margin;
    // Cancel sits at the right end with Accept on its left, one margin apart. At scale 1.5 their
    // left edges are 400 - 108 - 12 = 280 and 400 - 216 - 24 = 160.
    EXPECT_EQ(s.dialog.CancelButton()->GetRectangle(), Rectangle(W - c.buttonW - c.margin, y, c.buttonW, c.buttonH));
    EXPECT_EQ(s.dialog.AcceptButton()->GetRectangle(),
              Rectangle(W - 2 * c.buttonW - 2 * c.margin, y, c.buttonW, c.buttonH));
    EXPECT_EQ(s.dialog.CustomButton()->GetRectangle(), Rectangle(c.margin, y, c.buttonW, c.buttonH));
    // The content sets the height later: the row follows the bottom edge.
    s.dialog.Resize(W, 200);
    // At scale 1.5 the button top moves from 400 - 36 - 12 = 352 to 200 - 36 - 12 = 152.
    EXPECT_EQ(s.dialog.CancelButton()->Top(), 200 - c.buttonH - c.margin);
    EXPECT_EQ(s.dialog.CustomButton()->Left(), c.margin);
}

INSTANTIATE_TEST_SUITE_P(Scales, WindowDialogGeometry,
                         ::testing::Values(GeometryCase{1.0f, 24, 72, 24, 8}, GeometryCase{1.5f, 36, 108, 36, 12},
                                           GeometryCase{2.0f, 48, 144, 48, 16}));

TEST(WindowDialog, InitialSizeIsSquareAndAtLeastOnePixel)
{
    FakeWindow window;
    DialogStackRoot root(window);
    WindowDialog d(window, "t", Flags);
    d.SetInitialSize(300);
    EXPECT_EQ(d.Size(), Point(300, 300));
    // Zero is raised to one on both axes, so the dialog keeps a non-empty area.
    d.SetInitialSize(0);
    EXPECT_EQ(d.Size(), Point(1, 1));
}

TEST(WindowDialog, EnterAcceptsOnlyWhileTheAcceptButtonExistsAndIsEnabled)
{
    {
        Scene s;
        DialogResult got = DialogResult::None;
        s.dialog.ShowDialogAsync([&](DialogResult r) { got = r; });
        // The ignored Enter must leave the dialog open, because the same dialog is accepted
        // further down once the button is enabled again.
        s.dialog.SetAcceptButtonEnabled(false);
        TypeKey(s.window, Keys::Enter);
        EXPECT_EQ(got, DialogResult::None);
        s.dialog.SetAcceptButtonEnabled(true);
        TypeKey(s.window, Keys::Enter);
        EXPECT_EQ(got, DialogResult::OK);
    }
    {
        // Without DialogCanAccept the button is never created, so Enter has nothing to trigger.
        // The Escape at the end shows that the dialog was receiving keys all along.
        Scene s(1.0f, DialogCenter | DialogCanCancel | DialogNoTransition);
        DialogResult got = DialogResult::None;
        s.dialog.ShowDialogAsync([&](DialogResult r) { got = r; });
        EXPECT_EQ(s.dialog.AcceptButton(), nullptr);
        EXPECT_FALSE(s.dialog.CanAccept());
        TypeKey(s.window, Keys::Enter);
        EXPECT_EQ(got, DialogResult::None);
        TypeKey(s.window, Keys::Escape);
        EXPECT_EQ(got, DialogResult::Cancel);
    }
}

TEST(WindowDialog, ButtonsCloseAndKeysReachTheDialogKeyDownHandlers)
{
    Scene s;
    std::vector<int> keys;
    s.dialog.DialogKeyDown.Subscribe([&](WindowDialog*, KeyEventArgs& e) { keys.push_back(int(e.Key())); });
    DialogResult got = DialogResult::None;
    s.dialog.ShowDialogAsync([&](DialogResult r) { got = r; });
    TypeKey(s.window, Keys::A);
    EXPECT_EQ(keys, std::vector<int>{int(Keys::A)});
    Click(s.window, s.dialog.CancelButton()->WindowRectangle().Center());
    EXPECT_EQ(got, DialogResult::Cancel);
    // A closed dialog can be shown again with a new callback. got still holds Cancel here, so the
    // OK below must come from the second showing.
    s.dialog.ShowDialogAsync([&](DialogResult r) { got = r; });
    Click(s.window, s.dialog.AcceptButton()->WindowRectangle().Center());
    EXPECT_EQ(got, DialogResult::OK);
}

TEST(WindowDialog, ShowAndCloseAreLoggedWithTitleSizePlaceAndResult)
{
    Scene s;
    // Drops messages logged while the scene was built, so the lines read below come from showing
    // and closing.
    Log::ClearLastMessages();
    s.dialog.ShowDialogAsync();
    // Centred in the 1000 by 800 window: (1000 - 300) / 2 = 350 and (800 - 300) / 2 = 250.
    EXPECT_EQ(Log::GetLastMessage(LogSeverity::Info), "dialog: Settings 300x300 at 350,250");
    TypeKey(s.window, Keys::Escape);
    EXPECT_EQ(Log::GetLastMessage(LogSeverity::Info), "closed: Settings Cancel");
}

struct SplitCase {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
    friend void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }
};

// Builds runs of nine equal letters, each followed by a space, moving to the next letter every ten
// characters. Distinct letters make a wrongly cut piece visible in a failure. Lengths up to 260
// stay within a to z.
std::string SpacedText(int length)
{
    std::string s;
    for (int i = 0; i < length; i++)
        s += (i % 10 == 9) ? ' ' : char('a' + i / 10);
    return s;
}

class TooltipSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(TooltipSplit, BreaksAtTheFirstSpaceFromOffset63)
{
    // The old entry must be gone afterwards: the function replaces the contents of the list and
    // does not append to it.
    std::vector<std::string> lines{"stale"};
    SplitLongTooltip(GetParam().text, lines);
    EXPECT_EQ(lines, GetParam().lines);
}

const std::string Spaced150 = SpacedText(150);

// Spaced150 is cut at 69 and that space is dropped. The next search starts at 70 + 63 = 133 and
// finds the space at 139, which leaves the last ten characters. SpaceAt62Only has its single space
// one place too early, so its 73 characters stay on one line, as does text with no space. Newlines
// also split, and the empty line between two of them is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, TooltipSplit,
    ::testing::Values(SplitCase{"Short", "Play the song", {"Play the song"}},
                      SplitCase{"Exactly64", std::string(64, 'x'), {std::string(64, 'x')}},
                      // Spaces at 9, 19, ...: the first at or after 63 is 69.
                      SplitCase{"Spaced150",
                                Spaced150,
                                {Spaced150.substr(0, 69), Spaced150.substr(70, 69), Spaced150.substr(140)}},
                      SplitCase{"NoSpace", std::string(100, 'y'), {std::string(100, 'y')}},
                      SplitCase{"Newlines", "one\n\ntwo", {"one", "", "two"}},
                      SplitCase{"SpaceAt62Only", std::string(62, 'a') + " " + std::string(10, 'b'),
                                {std::string(62, 'a') + " " + std::string(10, 'b')}}));

struct TooltipScene : Scene {
    TooltipScene()
    {
        dialog.CancelButton()->SetToolTip("Closes without saving");
        dialog.AcceptButton()->SetToolTip("Keeps the changes");
        dialog.ShowDialogAsync();
    }
    void Ticks(int n)
    {
        for (int i = 0; i < n; i++)
            window.TickFrame(1.0f / 60.0f);
    }
    bool TooltipDrawn()
    {
        // Text from earlier frames would give a false match. The list is left filled afterwards,
        // so a caller can inspect the primitives of this one frame.
        window.Graphics().primitives.clear();
        window.RenderFrame();
        for (const DrawnPrimitive& p : window.Graphics().primitives)
            if (p.kind == PrimitiveKind::DrawText && p.text == dialog.TooltipLines().front())
                return !dialog.TooltipLines().empty();
        return false;
    }
};

TEST(WindowDialogTooltip, ShowsAfterTheDelayAndRestartsOnMove)
{
    TooltipScene s;
    MoveTo(s.window, s.dialog.CancelButton()->WindowRectangle().Center());
    // 0.2 s at 1/60 s ticks is 12 ticks; the 13th passes the delay.
    s.Ticks(12);
    EXPECT_FALSE(s.dialog.ShouldDisplayTooltip());
    s.Ticks(1);
    ASSERT_TRUE(s.dialog.ShouldDisplayTooltip());
    EXPECT_EQ(s.dialog.TooltipLines(), std::vector<std::string>{"Closes without saving"});
    EXPECT_TRUE(s.TooltipDrawn());
    MoveTo(s.window, s.dialog.AcceptButton()->WindowRectangle().Center());
    // Moving to another button hides the tooltip and empties its lines at once; the new text needs
    // the full 13 ticks again.
    EXPECT_FALSE(s.dialog.ShouldDisplayTooltip());
    EXPECT_TRUE(s.dialog.TooltipLines().empty());
    s.Ticks(13);
    EXPECT_EQ(s.dialog.TooltipLines(), std::vector<std::string>{"Keeps the changes"});
}

TEST(WindowDialogTooltip, OnlyTheTopDialogShowsOne)
{
    TooltipScene s;
    // The pointer rests on the lower dialog's button before the second dialog opens, and 30 ticks
    // are well past the 13 that would otherwise show the tooltip.
    MoveTo(s.window, s.dialog.CancelButton()->WindowRectangle().Center());
    WindowDialog above(s.window, "Above", DialogCanCancel | DialogNoTransition);
    above.SetInitialSize(50);
    above.InitControls();
    above.ShowDialogAsync();
    s.Ticks(30);
    EXPECT_FALSE(s.dialog.ShouldDisplayTooltip());
}

TEST(WindowDialogTooltip, NearTheRightEdgeOpensLeftOfThePointer)
{
    TooltipScene s;
    // Puts the right edge of the 300 pixel dialog on the edge of the 1000 pixel window. The centre
    // of Cancel is then at 700 + 220 + 36 = 956, just 44 pixels from the edge.
    s.dialog.Move(1000 - 300, 0);
    // Read after the move, since window coordinates taken earlier would point at the old place.
    const Point at = s.dialog.CancelButton()->WindowRectangle().Center();
    MoveTo(s.window, at);
    s.Ticks(13);
    // This call also renders the frame whose primitives the loop below searches.
    ASSERT_TRUE(s.TooltipDrawn());
    for (const DrawnPrimitive& p : s.window.Graphics().primitives)
        if (p.kind == PrimitiveKind::DrawText && p.text == "Closes without saving") {
            EXPECT_LT(p.rect.x, float(at.x));
        }
}

} // namespace
} // namespace ostra::testing
