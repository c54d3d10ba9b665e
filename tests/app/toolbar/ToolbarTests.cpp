// The toolbar's buttons at the widths where it drops some, their tooltips
// with and without shortcuts, and the timecode's text.
#include <gtest/gtest.h>

#include "app/RootFixture.h"
#include "app/toolbar/Timecode.h"
#include "app/toolbar/Toolbar.h"
#include "controls/widgets/Button.h"
#include "platform/settings/Settings.h"
#include "support/EnglishTexts.h"

namespace ostra::testing {
namespace {

// Returns the image names in the order of AllButtons, so comparing the lists checks the order as
// well as the visibility.
std::vector<std::string> VisibleButtons(const Toolbar& toolbar)
{
    std::vector<std::string> names;
    for (const Button* button : toolbar.AllButtons())
        if (button->Visible())
            names.push_back(button->ImageName());
    return names;
}

TEST(ToolbarLayout, NarrowWindowsDropTheEditButtonsThenTheOscilloscope)
{
    Settings::InitEditorSettings();
    const std::vector<std::string> all = {"File", "Open", "Save", "Export", "Copy", "Cut", "Paste", "Undo", "Redo",
                                          "Config", "Play", "Rewind", "PopupPiano", "QwertyPiano", "Help"};
    const std::vector<std::string> narrow = {"File", "Open", "Save", "Export", "Config", "Play", "Rewind",
                                             "PopupPiano", "QwertyPiano", "Help"};
    // The widths come in pairs, one pixel below a limit and exactly on it: 1250 brings in the
    // oscilloscope and 1420 the five edit buttons.
    const struct {
        int width;
        bool editButtons;
        bool oscilloscope;
    } cases[] = {{1249, false, false}, {1250, false, true}, {1419, false, true}, {1420, true, true}};
    for (const auto& c : cases) {
        RootScene s(Point(c.width, 800));
        const Toolbar& t = s.root.ToolBar();
        ASSERT_EQ(t.Width(), c.width);
        EXPECT_EQ(VisibleButtons(t), c.editButtons ? all : narrow) << c.width;
        EXPECT_EQ(t.Oscilloscope().Visible(), c.oscilloscope) << c.width;
        EXPECT_TRUE(t.Timecode().Visible());
        // Buttons are 36 wide; the displays stand after Config, 4 apart.
        const int config = (c.editButtons ? 10 : 5) * 36;
        // config is the right edge of the Config button: the tenth button ends at 360, or the
        // fifth at 180 when the edit buttons are gone. The timecode then starts at 364 or 184.
        EXPECT_EQ(t.Timecode().WindowRectangle(), Rectangle(config + 4, 4, 140, 32)) << c.width;
        if (c.oscilloscope) {
            // Each display has a margin of 4 on both sides, so two margins lie between them: 4 +
            // 140 + 4 + 4 = 152 after Config.
            EXPECT_EQ(t.Oscilloscope().Left(), config + 140 + 12);
        }
        // A display takes 148 with its margins. At 1420 both are shown, so Play starts at 360 +
        // 296 = 656; at 1249 only the timecode is, which gives 180 + 148 = 328.
        const int afterDisplays = config + (c.oscilloscope ? 2 * 140 + 16 : 140 + 8);
        EXPECT_EQ(t.PlayButton()->Left(), afterDisplays) << "Play follows the displays";
        EXPECT_EQ(t.HelpButton()->Left(), c.width - 36) << "Help at the right edge";
        // Four buttons, Play to QwertyPiano, take 144 pixels before the tooltip line, which then
        // stretches to 4 pixels short of Help.
        EXPECT_EQ(t.Tooltip().Left(), afterDisplays + 4 * 36 + 4);
        EXPECT_EQ(t.Tooltip().Left() + t.Tooltip().Width(), c.width - 36 - 4);
    }
}

TEST(ToolbarTooltips, TextAndShortcutOrNothingBehindTheBlank)
{
    LoadEnglishTexts();
    Settings::InitEditorSettings();
    Settings::InitShortcuts();
    RootScene s(Point(1600, 800));
    Toolbar& t = s.root.ToolBar();
    EXPECT_EQ(t.NewButton()->ToolTip(),
              "<MouseLeft> " + Toolbar::NewProjectTooltip.Value() + " " + Settings::FileNewShortcut->TooltipString());
    // Makes sure that the comparison above really included a shortcut and not just a trailing
    // blank.
    EXPECT_FALSE(Settings::FileNewShortcut->TooltipString().empty());
    EXPECT_EQ(t.OpenButton()->ToolTip(), "<MouseLeft> " + Toolbar::OpenProjectTooltip.Value() + " " +
                                             Settings::FileOpenShortcut->TooltipString() + "\n<MouseRight> " +
                                             Toolbar::RecentFilesTooltip.Value());

    // A shortcut has two slots; both must be empty for the tooltip to lose its text.
    Settings::UndoShortcut->Clear(0);
    Settings::UndoShortcut->Clear(1);
    // The toolbar already exists, so it has to be told that the shortcuts changed.
    Settings::NotifyKeyboardShortcutsChanged();
    // The blank before the shortcut stays even when no shortcut follows, whereas Help, checked
    // next, ends without one.
    EXPECT_EQ(t.UndoButton()->ToolTip(), "<MouseLeft> " + Toolbar::UndoTooltip.Value() + " ");
    EXPECT_EQ(t.HelpButton()->ToolTip(), "<MouseLeft> " + Toolbar::DocumentationTooltip.Value());
    // The settings are shared by all tests in the process, so the cleared undo shortcut is put
    // back.
    Settings::InitShortcuts();
}

TEST(Timecode, MinutesWithinTheHourSecondsAndMilliseconds)
{
    // Whole hours are dropped: 3725.5 s is 1 h 2 min 5.5 s and gives 02:05:500. Milliseconds are
    // cut, not rounded, so 59.9999 does not become 01:00:000. Yet 61.001, which a double cannot
    // hold exactly, must still show 001.
    const struct {
        double seconds;
        const char* text;
    } cases[] = {{0.0, "00:00:000"}, {3725.5, "02:05:500"}, {59.9999, "00:59:999"}, {61.001, "01:01:001"},
                 {3599.999, "59:59:999"}, {3600.0, "00:00:000"}};
    for (const auto& c : cases)
        EXPECT_EQ(Timecode::Format(c.seconds), c.text) << c.seconds;
}

} // namespace
} // namespace ostra::testing
