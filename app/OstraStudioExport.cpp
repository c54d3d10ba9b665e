// The export menu and the two export dialogs.
#include "app/OstraStudio.h"
#include "app/export/AudioExportDialog.h"
#include "app/export/MidiExportDialog.h"
#include "app/picker/KeptDialogs.h"
#include "controls/window/ControlWindow.h"

namespace ostra {

// Offers audio and MIDI export in a context menu whose options call the two methods below. Each
// opens its own dialog on the current project and does nothing without a window or a project.
void OstraStudio::Export()
{
    ContextMenuOption audio("ExportAudio", ExportAudioLabel, [this] { ExportAudio(); });
    audio.Description = ExportAudioDescription;
    ContextMenuOption midi("ExportMidi", ExportMidiLabel, [this] { ExportMidi(); });
    midi.Description = ExportMidiDescription;
    ShowContextMenuAsync({audio, midi});
}

void OstraStudio::ExportAudio()
{
    // KeptDialogs holds the dialog after this statement, when no local owner remains.
    if (window && project)
        KeptDialogs::Keep(std::make_unique<AudioExportDialog>(*window, *project))->ShowDialogAsync();
}

void OstraStudio::ExportMidi()
{
    if (window && project)
        KeptDialogs::Keep(std::make_unique<MidiExportDialog>(*window, *project))->ShowDialogAsync();
}

} // namespace ostra
