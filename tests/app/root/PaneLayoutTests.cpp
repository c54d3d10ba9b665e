// The desktop layout of the main window's panes, its stored splitter
// positions, who takes the keys and where hover tooltips go.
#include <gtest/gtest.h>

#include "app/RootFixture.h"
#include "app/toolbar/Toolbar.h"
#include "controls/dialogs/WindowDialog.h"
#include "controls/widgets/Button.h"
#include "platform/editorsettings/OstraContainerSettings.h"
#include "platform/settings/Settings.h"

namespace ostra::testing {
namespace {

// Returns a reference to the stored settings themselves, so tests can both set and read them
// through it.
OstraContainerSettings& Stored() { return Settings::GetCustomEditorSettings<OstraContainerSettings>(); }

class PaneLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings are set up before the scene, whose layout can then draw on them.
        Settings::InitEditorSettings();
        s = std::make_unique<RootScene>(Point(1600, 900));
    }
    // What the settings store: the explorer's side of the split, its handle included.
    int ExplorerWidth() const { return s->root.Width() - s->root.SplitV().Position(); }

    // Held by pointer so that a test can replace the whole scene halfway and start again from the
    // built-in layout.
    std::unique_ptr<RootScene> s;
};

TEST_F(PaneLayoutTest, TheBuiltInLayoutAndAResizeThatKeepsTheExplorerWidth)
{
    OstraContainer& r = s->root;
    EXPECT_EQ(r.ToolBar().WindowRectangle(), Rectangle(0, 0, 1600, 40));
    // The split takes what the toolbar leaves: 900 - 40 = 860.
    EXPECT_EQ(r.SplitV().WindowRectangle(), Rectangle(0, 40, 1600, 860));
    // The vertical splitter thus stands at 1600 - 480 = 1120.
    EXPECT_EQ(ExplorerWidth(), 480);
    EXPECT_EQ(r.ProjectExplorer().Width(), r.ExplorerPane().Width()) << "the explorer fills its area";
    EXPECT_EQ(r.ExplorerPane().Left() + r.ExplorerPane().Width(), 1600);
    EXPECT_EQ(r.SplitH().Position(), 300);
    EXPECT_EQ(r.Sequencer().Top(), 0);
    EXPECT_EQ(r.LowerEditor(), &r.PianoRoll()) << "the piano roll is the first open editor";
    EXPECT_FALSE(r.PianoVisible());
    EXPECT_EQ(r.AllEditors().size(), 9u);
    EXPECT_EQ(r.AllEditors()[0]->ClassName(), "Sequencer");
    EXPECT_EQ(r.AllEditors()[8]->ClassName(), "WaveTableSetEditor");

    r.Resize(1400, 900);
    EXPECT_EQ(ExplorerWidth(), 480);
    // The left side absorbs the whole loss of 200 pixels: the splitter goes from 1120 to 920.
    EXPECT_EQ(r.SplitV().Position(), 1400 - 480);
}

TEST_F(PaneLayoutTest, ThePianoStripTakesTheBottomAndTheToastSitsAboveIt)
{
    OstraContainer& r = s->root;
    r.ShowToast("hello", ToastNone, {});
    // Remembered before the strip appears, to measure how far the toast moves and whether it comes
    // back.
    const int toastTop = r.GetToast().Top();
    r.SetPianoVisible(true);
    EXPECT_EQ(r.Piano().WindowRectangle(), Rectangle(0, 900 - 92, 1600, 92));
    EXPECT_EQ(r.SplitV().Height(), 900 - 40 - 92);
    // The toast's area loses only the strip's 92 pixels; the toolbar's 40 still belong to it.
    EXPECT_EQ(r.ToastWindowRectangle(), Rectangle(0, 0, 1600, 900 - 92));
    EXPECT_EQ(r.GetToast().Top(), toastTop - 92) << "a visible toast moves at once";
    r.SetPianoVisible(false);
    EXPECT_EQ(r.GetToast().Top(), toastTop);
    EXPECT_EQ(r.ToastWindowRectangle(), r.WindowRectangle());
}

TEST_F(PaneLayoutTest, StoredSplitterPositionsMoveTheSplitsAndValuesOfZeroOrLessAreIgnored)
{
    // Each axis is judged on its own: {350, -5} moves the explorer but keeps the sequencer at 300.
    // In the clamped rows the explorer stays at 300 or more and leaves the left side at least 100
    // (1600 - 1500), and the sequencer keeps at least 100.
    const struct {
        int vertical, horizontal;
        int explorer, sequencer;
    } cases[] = {
        {-1, -1, 480, 300}, {0, 0, 480, 300}, {400, 250, 400, 250}, {350, -5, 350, 300},
        // Clamped by the splits' minimum sizes.
        {100, 5, 300, 100}, {1590, 300, 1500, 300},
    };
    for (const auto& c : cases) {
        // Each case needs a fresh scene, since ignored values leave the splits where they are.
        // After {400, 250}, the row {350, -5} would otherwise find the sequencer at 250 instead of
        // 300.
        s = std::make_unique<RootScene>(Point(1600, 900));
        Stored().VerticalSplitterPos = c.vertical;
        Stored().HorizontalSplitterPos = c.horizontal;
        s->root.LoadSettings();
        EXPECT_EQ(ExplorerWidth(), c.explorer) << c.vertical;
        EXPECT_EQ(s->root.SplitH().Position(), c.sequencer) << c.horizontal;
    }
    s = std::make_unique<RootScene>(Point(1600, 900));
    // Drops what the last case stored. Its horizontal value was 300, the same number that is
    // expected after saving.
    Stored() = OstraContainerSettings();
    s->root.SaveSettings();
    EXPECT_EQ(Stored().VerticalSplitterPos, 480);
    EXPECT_EQ(Stored().HorizontalSplitterPos, 300);
}

TEST_F(PaneLayoutTest, KeysGoToTheShownEditorsTheToolbarAndTheExplorerOrToTheTopDialogAlone)
{
    OstraContainer& r = s->root;
    KeyboardReceivers receivers;
    r.GetControlsForKeyboard(receivers);
    // The comparison covers order as well as membership: shown editors first, then the toolbar,
    // then the explorer.
    EXPECT_EQ(receivers.controls, (std::vector<Control*>{&r.Sequencer(), &r.PianoRoll(), &r.ToolBar(),
                                                          &r.ProjectExplorer()}));
    EXPECT_TRUE(receivers.applicationTakesKeys);

    WindowDialog dialog(s->window, "Dialog", DialogDefaultSmallDialog);
    dialog.ShowDialogAsync();
    // The same receivers object is passed again; the call has to replace the earlier list, not add
    // to it.
    r.GetControlsForKeyboard(receivers);
    EXPECT_EQ(receivers.controls, (std::vector<Control*>{&dialog}));
    EXPECT_FALSE(receivers.applicationTakesKeys) << "no global commands while a dialog is open";
    // The dialog is a local variable, so it is closed and its transition finished before it goes
    // out of scope.
    dialog.Close(DialogResult::Cancel);
    s->SettleTransitions();
}

TEST_F(PaneLayoutTest, HoveringAControlFillsTheToolbarsTooltipLine)
{
    OstraContainer& r = s->root;
    Button* help = r.ToolBar().HelpButton();
    MoveTo(s->window, help->WindowRectangle().Center());
    EXPECT_EQ(r.ToolBar().Tooltip().ToolTip(), help->ToolTip());
    // Without this check, two empty texts would satisfy the comparison above.
    EXPECT_FALSE(help->ToolTip().empty());
    // Leaving the button must clear the line, not keep the last tooltip.
    MoveTo(s->window, Point(200, 500));
    EXPECT_EQ(r.ToolBar().Tooltip().ToolTip(), "") << "the sequencer has no tooltip";
}

} // namespace
} // namespace ostra::testing
