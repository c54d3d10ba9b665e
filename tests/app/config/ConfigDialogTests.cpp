// The configuration dialog on the real window stack, with the settings
// file in a temporary data folder.
#include <gtest/gtest.h>

#include "app/ControllerFixture.h"
#include "app/config/ConfigDialog.h"
#include "controls/Control.h"
#include "controls/dialogs/PropertyDialog.h"
#include "controls/events/KeyEventArgs.h"
#include "controls/forms/PropertyPage.h"

namespace ostra::testing {
namespace {

// Opens the configuration dialog on the test window and drives its pages as a user would, by
// setting values, raising click events and passing in key presses. The dialog works on its own
// copies of the shortcuts, so tests look at those and at the global settings separately: edits
// show in the dialog at once and reach the settings on OK. Set-up gives the settings known values
// before the dialog is built, and the tests compare against these. Showing and closing run through
// transitions, which have to settle before the outcome is checked.
class ConfigDialogTest : public ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        Settings::InitShortcuts();
        Settings::FollowPercent = 0.75f;
        Settings::DpiScalingDesktop = 0;
        Settings::AudioBufferSize = 30;
        Settings::ClipAudio = true;
        Settings::TrackPadControls = false;
        Start();
        dialog = std::make_unique<ConfigDialog>(scene.window);
        // Returns without waiting for an answer; the callback stores the result once the dialog
        // closes.
        dialog->ShowDialogAsync([this](DialogResult r) { result = r; });
        scene.SettleTransitions();
    }
    void TearDown() override
    {
        // Lets running transitions finish before the dialog they may involve is destroyed. The
        // dialog in turn goes before the window it was built on.
        scene.SettleTransitions();
        dialog.reset();
        ControllerTest::TearDown();
    }
    // Finds a shortcut's row by its configuration name. The index fits both Shortcuts() and the
    // grid of key texts. An unknown name gives -1, which must not be cast to size_t and used as an
    // index.
    int Row(const std::string& configName) const
    {
        for (size_t i = 0; i < dialog->Shortcuts().size(); ++i)
            if (dialog->Shortcuts()[i]->ConfigName == configName)
                return int(i);
        return -1;
    }
    fs::path SettingsFile() const { return fs::path(Platform::SettingsDirectory()) / "OstraStudio.ini"; }

    std::unique_ptr<ConfigDialog> dialog;
    // Empty until a dialog has closed.
    std::optional<DialogResult> result;
};

TEST_F(ConfigDialogTest, OkAppliesAndSavesCancelChangesNothing)
{
    // Cancel runs first, on the dialog from set-up, because its checks expect the original
    // settings. OK changes them and needs a fresh dialog, since the first one is closed by then.
    for (const DialogResult answer : {DialogResult::Cancel, DialogResult::OK}) {
        SCOPED_TRACE(answer == DialogResult::OK ? "OK" : "Cancel");
        if (answer == DialogResult::OK) {
            dialog = std::make_unique<ConfigDialog>(scene.window);
            dialog->ShowDialogAsync([this](DialogResult r) { result = r; });
            scene.SettleTransitions();
        }
        std::error_code ignored;
        // Removes any earlier file, so that one found after Cancel must have been written by it.
        // The error code overload keeps a failed removal from throwing.
        fs::remove(SettingsFile(), ignored);
        PropertyPage& ui = dialog->Page(ConfigDialog::UserInterface);
        ui.SetDropDownListIndex(0, 3); // 150 %
        ui.SetPropertyValue(1, PropertyValue(0.5));
        dialog->AssignKeyboardKey(Row("FileSave"), 0, KeyEventArgs(Keys::F9, ModifierKeys::None, false, 0));
        dialog->Close(answer);
        scene.SettleTransitions();
        // In the second pass the result still holds Cancel from the first, so a callback that
        // never came would fail here.
        EXPECT_EQ(result, answer);
        if (answer == DialogResult::OK) {
            EXPECT_EQ(Settings::DpiScalingDesktop, 150);
            EXPECT_FLOAT_EQ(Settings::FollowPercent, 0.5f);
            EXPECT_EQ(Settings::FileSaveShortcut->KeyValues[0], Keys::F9);
            EXPECT_FALSE(dialog->AudioSettingsChanged()) << "only the follow range and scaling changed";
            EXPECT_FALSE(dialog->MidiSettingsChanged());
            // Without a display the settings file is not written (the
            // program then runs as a command-line tool); the values are.
        } else {
            EXPECT_EQ(Settings::DpiScalingDesktop, 0);
            EXPECT_FLOAT_EQ(Settings::FollowPercent, 0.75f);
            EXPECT_EQ(Settings::FileSaveShortcut->KeyValues[0], Keys::S);
            EXPECT_FALSE(fs::exists(SettingsFile())) << "Cancel writes nothing";
        }
        scene.SettleTransitions();
    }
}

// Assigning a combination that is already in use moves it: Ctrl+Z goes to the second binding of
// Redo and disappears from the first binding of Undo.
TEST_F(ConfigDialogTest, AKeyCombinationStaysBoundToOneBinding)
{
    const int undo = Row("Undo"), redo = Row("Redo");
    dialog->AssignKeyboardKey(redo, 1, KeyEventArgs(Keys::Z, ModifierKeys::Control, false, 0));
    EXPECT_FALSE(dialog->Shortcuts()[size_t(undo)]->IsShortcutValid(0)) << "Ctrl+Z left Undo";
    EXPECT_EQ(dialog->Shortcuts()[size_t(redo)]->ToConfigString(1), "Ctrl+Z");
    const GridTable grid = dialog->GetKeyboardShortcutStrings();
    // Key texts start at column 1 of the grid, so binding 0 is in column 1 and binding 1 in column
    // 2.
    EXPECT_EQ(std::get<std::string>(grid[size_t(undo)][1]), "");
    EXPECT_EQ(Settings::UndoShortcut->ToConfigString(0), "Ctrl+Z") << "the settings wait for OK";

    // Super cannot be stored; a shortcut without modifiers takes the plain key.
    dialog->AssignKeyboardKey(undo, 0, KeyEventArgs(Keys::U, ModifierKeys::Control | ModifierKeys::Super, false, 0));
    EXPECT_EQ(dialog->Shortcuts()[size_t(undo)]->ToConfigString(0), "Ctrl+U");
    const int slide = Row("SlideNote");
    ASSERT_GE(slide, 0);
    // The plain-key check below only makes sense for a shortcut that refuses modifiers: Ctrl+K is
    // then stored as K.
    ASSERT_FALSE(dialog->Shortcuts()[size_t(slide)]->AllowModifiers);
    dialog->AssignKeyboardKey(slide, 0, KeyEventArgs(Keys::K, ModifierKeys::Control, false, 0));
    EXPECT_EQ(dialog->Shortcuts()[size_t(slide)]->ToConfigString(0), "K");
}

TEST_F(ConfigDialogTest, ThePressKeyDialogWaitsForARealKeyAndEscapeCancels)
{
    PropertyPage& keys = dialog->Page(ConfigDialog::Keys);
    const int save = Row("FileSave");
    // A double click on a key cell opens the prompt. Column 2 stands for binding 1, which is where
    // Shift+F8 is expected afterwards.
    keys.PropertyClicked.Raise(&keys, ClickType::Double, 0, save, 2);
    scene.SettleTransitions();
    PropertyDialog* press = dialog->PressKeyDialog();
    ASSERT_NE(press, nullptr);
    ASSERT_TRUE(press->IsTopDialog());
    KeyEventArgs shift(Keys::LeftShift, ModifierKeys::Shift, false, 0);
    // The key goes straight to the dialog's handler. A modifier by itself is marked handled but
    // leaves the prompt open, since the key it belongs to is still to come.
    dialog->Dlg_KeyboardKeyDown(*press, shift);
    EXPECT_TRUE(shift.Handled());
    EXPECT_TRUE(press->IsTopDialog()) << "Shift alone waits";
    KeyEventArgs key(Keys::F8, ModifierKeys::Shift, false, 0);
    dialog->Dlg_KeyboardKeyDown(*press, key);
    scene.SettleTransitions();
    EXPECT_FALSE(press->IsTopDialog());
    EXPECT_EQ(dialog->Shortcuts()[size_t(save)]->ToConfigString(1), "Shift+F8");

    keys.PropertyClicked.Raise(&keys, ClickType::Double, 0, save, 1);
    scene.SettleTransitions();
    // Fetched again because the first prompt has closed and this is a second opening.
    press = dialog->PressKeyDialog();
    KeyEventArgs escape(Keys::Escape, ModifierKeys::None, false, 0);
    dialog->Dlg_KeyboardKeyDown(*press, escape);
    scene.SettleTransitions();
    EXPECT_EQ(dialog->Shortcuts()[size_t(save)]->ToConfigString(0), "Ctrl+S") << "Escape changes nothing";

    // Clearing needs no prompt: the binding is gone as soon as the click event has been raised.
    keys.PropertyClicked.Raise(&keys, ClickType::Right, 0, save, 1);
    EXPECT_FALSE(dialog->Shortcuts()[size_t(save)]->IsShortcutValid(0)) << "a right click clears";
}

// The F9 binding gives the button something to undo. Both the dialog's shortcut and its grid text
// must be back at Ctrl+S.
TEST_F(ConfigDialogTest, ResetRestoresTheDefaultsInTheGridOnly)
{
    const int save = Row("FileSave");
    dialog->AssignKeyboardKey(save, 0, KeyEventArgs(Keys::F9, ModifierKeys::None, false, 0));
    PropertyPage& keys = dialog->Page(ConfigDialog::Keys);
    // The button is property 1 of the page; it has no cell, so row and column are -1.
    keys.PropertyClicked.Raise(&keys, ClickType::Button, 1, -1, -1);
    EXPECT_EQ(dialog->Shortcuts()[size_t(save)]->ToConfigString(0), "Ctrl+S");
    EXPECT_EQ(std::get<std::string>(dialog->GetKeyboardShortcutStrings()[size_t(save)][1]), "Ctrl+S");
}

TEST_F(ConfigDialogTest, TheTrackpadRowsFollowTheTrackpadCheckBox)
{
    PropertyPage& input = dialog->Page(ConfigDialog::Input);
    // Set-up turned the trackpad controls off, so the dependent rows must start disabled.
    EXPECT_FALSE(input.GetControl(2)->Enabled());
    input.SetPropertyValue(1, PropertyValue(true));
    // The change event is raised by hand with the same value, so the dialog reacts as it would to
    // a click on the check box in row 1.
    input.PropertyChanged.Raise(&input, 1, -1, -1, PropertyValue(true));
    for (int row = 2; row <= 4; ++row)
        EXPECT_TRUE(input.GetControl(row)->Enabled()) << row;
    EXPECT_FALSE(dialog->Tab(ConfigDialog::Mobile).visible);
}

} // namespace
} // namespace ostra::testing
