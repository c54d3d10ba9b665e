#pragma once
// Writes one song of the project as a Standard MIDI File, with a channel
// and a General MIDI program per instrument chosen in a grid and kept in
// the project's MIDI export settings.
#include "controls/dialogs/PropertyDialog.h"
#include "controls/grid/CellValue.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

class Project;
class Song;

class MidiExportDialog : public PropertyDialog {
public:
    static inline LocalizedString MidiExportTitle;
    static inline LocalizedString SongLabel;
    static inline LocalizedString InstrumentMapLabel;
    static inline LocalizedString ExportLabel;
    static inline LocalizedString SongTooltip;
    static inline LocalizedString InstrumentMapTooltip;
    static inline LocalizedString InstrumentColumn;
    static inline LocalizedString ChannelColumn;
    static inline LocalizedString MidiInstrumentColumn;
    static inline LocalizedString ResetToDefaultTitle;
    static inline LocalizedString ResetToDefaultLabel;
    static inline LocalizedString MidiExportFailedToast;
    static const LocalizedTexts Texts;

    enum Row { SongRow, InstrumentMapLabelRow, InstrumentMapRow };
    static constexpr int DialogWidth = 550;

    MidiExportDialog(ControlWindow& window, Project& project);
    void Close(DialogResult result) override;

    // Name, 1-based channel and program name of each instrument of the song.
    GridTable GetInstrumentMappingGridData(const Song& song);

protected:
    void ButtonCustom_Click(Control* sender) override;

private:
    void CreateAllProperties(const Song* song);
    void StoreSettings(const Song& song);

    Project& project;
};

} // namespace ostra
