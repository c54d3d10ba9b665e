/*
 * Lets the user pick a song and edit a channel and program for each of its instruments, then
 * writes the MIDI file. The grid is filled from the mappings computed by MidiMappingsForSong, and
 * accepting the dialog reads it back into the project's export settings, which the file writer
 * then uses. Channels are 1-based in the grid and 0-based in the settings, so both directions
 * convert.
 */
#include "app/export/MidiExportDialog.h"

#include <algorithm>

#include "app/OstraStudio.h"
#include "app/export/ExportRows.h"
#include "app/export/MidiExportMapping.h"
#include "controls/forms/PropertyPage.h"
#include "midi/MidiFileReader.h"
#include "midi/MidiFileWriter.h"
#include "model/instruments/Instrument.h"
#include "model/project/Project.h"
#include "model/song/Song.h"
#include "platform/Platform.h"
#include "platform/dialogs/FileDialogs.h"
#include "platform/settings/Settings.h"

namespace ostra {

const LocalizedTexts MidiExportDialog::Texts{"MidiExportDialog",
                                             {{"MidiExportTitle", &MidiExportTitle},
                                              {"SongLabel", &SongLabel},
                                              {"InstrumentMapLabel", &InstrumentMapLabel},
                                              {"ExportLabel", &ExportLabel},
                                              {"SongTooltip", &SongTooltip},
                                              {"InstrumentMapTooltip", &InstrumentMapTooltip},
                                              {"InstrumentColumn", &InstrumentColumn},
                                              {"ChannelColumn", &ChannelColumn},
                                              {"MidiInstrumentColumn", &MidiInstrumentColumn},
                                              {"ResetToDefaultTitle", &ResetToDefaultTitle},
                                              {"ResetToDefaultLabel", &ResetToDefaultLabel},
                                              {"MidiExportFailedToast", &MidiExportFailedToast}}};

namespace {

constexpr int GridRows = 16;

std::vector<std::string> ProgramNames()
{
    return std::vector<std::string>(MidiFileReader::MidiInstrumentNames.begin(),
                                    MidiFileReader::MidiInstrumentNames.end());
}

// Turns a program name from the grid back into its position in the name table, which is the
// program number; an unknown name gives program 0.
int ProgramIndex(const std::string& name)
{
    const auto& names = MidiFileReader::MidiInstrumentNames;
    const auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? 0 : int(found - names.begin());
}

} // namespace

MidiExportDialog::MidiExportDialog(ControlWindow& window, Project& project)
    : PropertyDialog(window, MidiExportTitle, DialogDefaultLargeDialog, DialogWidth), project(project)
{
    // Cleanup runs before the song id is read, so the rows are built from settings already checked
    // against the project.
    project.MidiExportSettings().Cleanup(project);
    CreateAllProperties(project.FindSong(project.MidiExportSettings().SongId()));
    // Picking another song refills only the grid, from stored or default mappings, so grid edits
    // made for the previous song are not carried over. Changes in other rows, or a name no song
    // has, leave the grid as it is.
    Properties().PropertyChanged.Subscribe([this](PropertyPage*, int idx, int, int, const PropertyValue& value) {
        const std::string* name = std::get_if<std::string>(&value);
        const Song* song = name && idx == SongRow ? this->project.FindSong(*name) : nullptr;
        if (song)
            Properties().UpdateGrid(InstrumentMapRow, GetInstrumentMappingGridData(*song));
    });
    SetAcceptButtonText(ExportLabel);
    AddCustomButton("Reset");
}

// Builds the rows without changing the settings: stored choices and defaults look alike here, and
// defaults become stored ones only through StoreSettings. An instrument id the project does not
// know gives a row with an empty name.
GridTable MidiExportDialog::GetInstrumentMappingGridData(const Song& song)
{
    GridTable table;
    for (const MidiInstrumentMapping& mapping : MidiMappingsForSong(song, project.MidiExportSettings())) {
        const Instrument* instrument = project.FindInstrument(mapping.InstrumentId);
        table.push_back({CellValue(instrument ? instrument->Name() : std::string()),
                         CellValue(int32_t(mapping.MidiChannel + 1)),
                         CellValue(std::string(MidiFileReader::MidiInstrumentNames[size_t(mapping.MidiInstrument)]))});
    }
    return table;
}

void MidiExportDialog::CreateAllProperties(const Song* song)
{
    // Without a song the page keeps whatever it held before.
    if (!song)
        return;
    PropertyPage& page = Properties();
    // Reset calls this on a page that is already filled, so the old rows go first. The rows must
    // then be added in the order of the Row enum, because later reads and updates address them by
    // those indices.
    page.RemoveAllProperties();
    page.AddDropDownList(RowLabel(SongLabel), project.GetSongNames(), song->Name(), SongTooltip);
    ColumnDesc instrumentColumn(InstrumentColumn, 0.35f);
    instrumentColumn.Ellipsis = true;
    const GridTable data = GetInstrumentMappingGridData(*song);
    // The explanation stands above the grid as a row of its own, so that it
    // does not widen the label column of the song row.
    page.AddLabel(std::nullopt, InstrumentMapLabel, true);
    // The channel column takes 1 to 16, and the program column offers the same names that
    // ProgramIndex searches later. The three width shares, 0.35, 0.2 and 0.45, add up to 1.
    page.AddGrid(std::nullopt,
                 {instrumentColumn, ColumnDesc(ChannelColumn, 0.2f, 1, MidiChannelCount),
                  ColumnDesc(MidiInstrumentColumn, 0.45f, ProgramNames())},
                 &data, GridRows, InstrumentMapTooltip, GridOptionsNone, PropertyForceFullWidth);
    page.Build();
}

void MidiExportDialog::ButtonCustom_Click(Control*)
{
    if (Platform::MessageBox(nullptr, ResetToDefaultLabel, ResetToDefaultTitle, MessageBoxButtons::YesNo) !=
        DialogResult::Yes)
        return;
    // The reset changes the project's settings at once, not on accept, and the page is then
    // rebuilt from them.
    project.MidiExportSettings().ResetToDefault();
    project.MidiExportSettings().Cleanup(project);
    CreateAllProperties(project.FindSong(project.MidiExportSettings().SongId()));
}

// Replaces the whole stored map with the rows of the grid, so entries for instruments outside this
// song do not remain.
void MidiExportDialog::StoreSettings(const Song& song)
{
    MidiExportSettings& settings = project.MidiExportSettings();
    PropertyPage& page = Properties();
    const GridTable table = page.GetPropertyValue<GridTable>(InstrumentMapRow);
    settings.SetSongId(song.Id());
    settings.InstrumentMap().clear();
    for (const auto& row : table) {
        // Rows carry no id, so the instrument is found again by its name; a row whose name finds
        // none is skipped.
        const std::string* name = std::get_if<std::string>(&row[0]);
        const Instrument* instrument = name ? project.FindInstrument(*name) : nullptr;
        if (!instrument)
            continue;
        const int32_t* channel = std::get_if<int32_t>(&row[1]);
        const std::string* program = std::get_if<std::string>(&row[2]);
        // Channel 10 in the grid is stored as 9. A cell without an integer counts as channel 1,
        // stored as 0, and one without text as program 0.
        settings.InstrumentMap().push_back({instrument->Id(), std::clamp((channel ? *channel : 1) - 1, 0, 15),
                                            program ? ProgramIndex(*program) : 0});
    }
}

void MidiExportDialog::Close(DialogResult result)
{
    PropertyDialog::Close(result);
    if (result != DialogResult::OK)
        return;
    // The selected index is used directly in Songs(), which relies on GetSongNames listing the
    // songs in that same order.
    const int songIndex = Properties().GetSelectedIndex(SongRow);
    if (songIndex < 0 || size_t(songIndex) >= project.Songs().size())
        return;
    const Song& song = *project.Songs()[size_t(songIndex)];
    // Stored even when the file dialog is then cancelled.
    StoreSettings(song);
    bool chosen = false;
    bool written = FileDialogs::AskSaveFileAsync(
        "Export MIDI File", song.Name() + ".mid", {"mid"}, {"MIDI Files"}, false, Settings::LastExportFolder,
        [&](PlatformFile& file) {
            // Set once a file has been picked, which tells a failed write from a cancelled file
            // dialog: only the failure shows the toast.
            chosen = true;
            return file.Stream && MidiFileWriter().Save(project, *file.Stream, song.Id(),
                                                        project.MidiExportSettings().InstrumentMap());
        });
    if (chosen && !written && OstraStudio::StaticInstance)
        OstraStudio::StaticInstance->DisplayNotification(MidiExportFailedToast, ToastLongDuration);
}

} // namespace ostra
