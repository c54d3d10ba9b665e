// The configuration dialog and what its changes set off.
#include "app/OstraStudio.h"
#include "app/config/ConfigDialog.h"
#include "app/picker/KeptDialogs.h"
#include "controls/window/ControlWindow.h"

namespace ostra {

// Shows the configuration dialog and applies its outcome on closing: unless it was cancelled,
// audio and MIDI are set up again only if their settings changed, and then SettingsChanged is
// raised.
void OstraStudio::OpenConfigDialog()
{
    if (!window)
        return;
    // Kept beyond this method, since the callback refers to the dialog.
    auto& dialog = *KeptDialogs::Keep(std::make_unique<ConfigDialog>(*window));
    dialog.ShowDialogAsync([this, &dialog](DialogResult result) {
        if (result == DialogResult::Cancel)
            return;
        if (dialog.AudioSettingsChanged())
            RecreateAudioPlayers(true);
        if (dialog.MidiSettingsChanged())
            InitializeMidi();
        SettingsChanged.Raise(true);
        MarkWindowDirty();
    });
}

} // namespace ostra
