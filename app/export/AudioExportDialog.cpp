/*
 * Lets the user choose a song, format, loop behaviour and channels, then renders the song to audio
 * and saves the result. The rows are filled from the project's export settings, and accepting the
 * dialog writes them back and builds a request from them. A job does the work while a progress
 * dialog is shown, and ExportDone joins it before asking where to save. Rows are addressed by
 * fixed indices, so the order in which CreateAllProperties adds them has to agree with the row
 * constants. Channel checkboxes cover instrument channels only, so every walk over the checked
 * flags must skip the other channels in the same way.
 */
#include "app/export/AudioExportDialog.h"

#include <algorithm>

#include "app/OstraStudio.h"
#include "app/export/AudioExportJob.h"
#include "app/export/ExportRows.h"
#include "controls/dialogs/ProgressDialog.h"
#include "controls/forms/PropertyPage.h"
#include "model/project/AudioExportSettings.h"
#include "model/project/ExportKinds.h"
#include "model/project/Project.h"
#include "model/song/Channel.h"
#include "model/song/ChannelType.h"
#include "model/song/Song.h"
#include "platform/Platform.h"
#include "platform/dialogs/FileDialogs.h"
#include "platform/settings/Settings.h"

namespace ostra {

const LocalizedTexts AudioExportDialog::Texts{"AudioExportDialog",
                                              {{"AudioExportTitle", &AudioExportTitle},
                                               {"SongLabel", &SongLabel},
                                               {"FormatLabel", &FormatLabel},
                                               {"SampleRateLabel", &SampleRateLabel},
                                               {"BitRateLabel", &BitRateLabel},
                                               {"LoopModeLabel", &LoopModeLabel},
                                               {"LoopCountLabel", &LoopCountLabel},
                                               {"DurationLabel", &DurationLabel},
                                               {"ChannelsLabel", &ChannelsLabel},
                                               {"ExportLabel", &ExportLabel},
                                               {"SongTooltip", &SongTooltip},
                                               {"FormatTooltip", &FormatTooltip},
                                               {"SampleRateTooltip", &SampleRateTooltip},
                                               {"BitRateTooltip", &BitRateTooltip},
                                               {"LoopModeTooltip", &LoopModeTooltip},
                                               {"LoopCountTooltip", &LoopCountTooltip},
                                               {"DurationTooltip", &DurationTooltip},
                                               {"ChannelsTooltip", &ChannelsTooltip},
                                               {"AudioExportSuccessfulToast", &AudioExportSuccessfulToast},
                                               {"AudioExportFailedToast", &AudioExportFailedToast},
                                               {"ExportingTitle", &ExportingTitle},
                                               {"GeneratingAudioLabel", &GeneratingAudioLabel},
                                               {"EncodingAudioLabel", &EncodingAudioLabel},
                                               {"ResetToDefaultTitle", &ResetToDefaultTitle},
                                               {"ResetToDefaultLabel", &ResetToDefaultLabel}}};

// The single choice must be the text of DefaultSampleRate, because CreateAllProperties selects
// that value whatever the settings hold.
const std::vector<std::string> AudioExportDialog::SampleRates{"48000"};
// Has to contain the text of DefaultBitRate, which is selected when the stored rate is not in this
// list.
const std::vector<std::string> AudioExportDialog::BitRates{"96",  "112", "128", "160", "192", "224",
                                                           "256", "320", "384", "448", "500"};

namespace {

constexpr int DefaultSampleRate = 48000;
constexpr int DefaultBitRate = 320;
constexpr int MaxLoopCount = 10;
// In seconds, as the value ends up in the request's durationSeconds.
constexpr int MaxDuration = 1000;
// In Duration mode the duration decides; the loop count only has to be
// out of its way.
constexpr int DurationModeLoopCount = 1000;
constexpr int ChannelListRows = 10;

// Keeps the order of the names, so an index into the result is also an index into the matching
// Names array.
std::vector<std::string> Localized(std::span<const LocalizedString> names)
{
    std::vector<std::string> texts;
    for (const LocalizedString& name : names)
        texts.push_back(name.Value());
    return texts;
}

// Returns -1 for a name that is not in the array; callers turn that into 0, the first entry.
template <size_t N>
int IndexOf(const std::array<HashName, N>& names, HashName name)
{
    const auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? -1 : int(found - names.begin());
}

} // namespace

AudioExportDialog::AudioExportDialog(ControlWindow& window, Project& project)
    : PropertyDialog(window, AudioExportTitle, DialogDefaultLargeDialog, DialogWidth), project(project)
{
    // Done before the song id is read, so the rows are built from settings that have been checked
    // against the project. Resetting keeps the same order.
    project.AudioExportSettings().Cleanup(project);
    CreateAllProperties(project.FindSong(project.AudioExportSettings().SongId()));
    // Subscribed after the first build, so the handler only deals with a page whose rows exist.
    changedSubscription = Properties().PropertyChanged.Subscribe(
        [this](PropertyPage*, int idx, int, int, const PropertyValue& value) { PropertyPage_PropertyChanged(idx, value); });
    SetAcceptButtonText(ExportLabel);
    AddCustomButton("Reset");
}

// The job was given the progress dialog, a member of this object. Joining in the body waits for
// the job before any member is destroyed.
AudioExportDialog::~AudioExportDialog()
{
    if (job)
        job->Join();
}

// Names and checked flags are filled side by side, so entry i of both is the i-th instrument
// channel. Without settings nothing counts as disabled and every box is checked.
AudioExportDialog::ChannelList AudioExportDialog::BuildChannelList(const Song& song, AudioExportSettings* settings)
{
    ChannelList list;
    for (const auto& channel : song.Channels()) {
        if (channel->TypeName() != ChannelType::Instrument)
            continue;
        list.names.push_back(channel->Name());
        const bool disabled = settings && std::find(settings->DisabledChannels().begin(),
                                                    settings->DisabledChannels().end(),
                                                    channel->Id()) != settings->DisabledChannels().end();
        list.checked.push_back(!disabled);
    }
    return list;
}

// Translates checkbox order into channel positions. With an instrument channel, another kind and a
// second instrument channel, the flags {true, false} clear position 2, not 1. Channels without a
// checkbox stay on, and so do those for which the flags run out.
ChannelMask AudioExportDialog::BuildChannelMask(const Song& song, const std::vector<bool>& checked)
{
    ChannelMask mask(true);
    size_t next = 0;
    for (size_t position = 0; position < song.Channels().size(); ++position) {
        if (song.Channels()[position]->TypeName() != ChannelType::Instrument)
            continue;
        if (next < checked.size() && !checked[next])
            mask.Set(int(position), false);
        next++;
    }
    return mask;
}

// Rebuilds the page from the stored settings, for the first display and again after a reset. A
// null song returns before the old rows are removed, so the page then stays as it is.
void AudioExportDialog::CreateAllProperties(Song* song)
{
    AudioExportSettings& settings = project.AudioExportSettings();
    if (!song)
        return;
    // Disabled channels are stored for one song only, so they are applied just when this is that
    // song.
    const ChannelList channels =
        BuildChannelList(*song, song->Id() == settings.SongId() ? &settings : nullptr);
    // Stored values outside the lists show and use the defaults.
    const int format = std::max(IndexOf(AudioExportFormat::Names, settings.Format()), 0);
    // An unknown mode gives -1, which max raises to 0, so the index can be used on both the names
    // and their localized texts.
    const int loopMode = std::max(IndexOf(ExportLoopMode::Names, settings.LoopMode()), 0);
    const std::string sampleRate = std::to_string(DefaultSampleRate);
    // Compared as text because the list holds text. A stored rate of 300 is not among the choices
    // and becomes 320.
    std::string bitRate = std::to_string(settings.BitRate());
    if (std::find(BitRates.begin(), BitRates.end(), bitRate) == BitRates.end())
        bitRate = std::to_string(DefaultBitRate);
    const std::vector<std::string> formats = Localized(AudioExportFormat::LocalizedNames);
    const std::vector<std::string> loopModes = Localized(ExportLoopMode::LocalizedNames);

    PropertyPage& page = Properties();
    page.RemoveAllProperties();
    page.AddDropDownList(RowLabel(SongLabel), project.GetSongNames(), song->Name(), SongTooltip);
    page.AddDropDownList(RowLabel(FormatLabel), formats, formats[size_t(format)], FormatTooltip);
    page.AddDropDownList(RowLabel(SampleRateLabel), SampleRates, sampleRate, SampleRateTooltip);
    page.AddDropDownList(RowLabel(BitRateLabel), BitRates, bitRate, BitRateTooltip);
    page.AddDropDownList(RowLabel(LoopModeLabel), loopModes, loopModes[size_t(loopMode)], LoopModeTooltip);
    // Clamped to the range of the control: a stored count of 0 shows as 1 and one of 25 as 10. The
    // duration below is treated the same way with its own limit.
    page.AddNumericUpDown(RowLabel(LoopCountLabel), float(std::clamp(settings.LoopCount(), 1, MaxLoopCount)), 1,
                          MaxLoopCount, 1, LoopCountTooltip);
    page.AddNumericUpDown(RowLabel(DurationLabel), float(std::clamp(settings.Duration(), 1, MaxDuration)), 1,
                          MaxDuration, 1, DurationTooltip);
    page.AddCheckBoxList(ChannelsLabel.Value(), channels.names, &channels.checked, ChannelsTooltip, ChannelListRows,
                         PropertyForceFullWidth);
    // With only one rate to choose, the row is there for information.
    page.SetPropertyEnabled(SampleRateRow, false);
    // Sets the starting states from the unlocalized names; later changes reach
    // PropertyPage_PropertyChanged as localized text and are compared in that form.
    UpdateRowStates(AudioExportFormat::Names[size_t(format)] != AudioExportFormat::WavFloat,
                    ExportLoopMode::Names[size_t(loopMode)] == ExportLoopMode::Loop,
                    ExportLoopMode::Names[size_t(loopMode)] == ExportLoopMode::Duration);
    page.Build();
}

// The first flag is true for any format other than WavFloat. In a loop mode that is neither Loop
// nor Duration, both number rows are disabled.
void AudioExportDialog::UpdateRowStates(bool vorbis, bool loopMode, bool durationMode)
{
    Properties().SetPropertyEnabled(BitRateRow, vorbis);
    Properties().SetPropertyEnabled(LoopCountRow, loopMode);
    Properties().SetPropertyEnabled(DurationRow, durationMode);
}

// The rows handled here deliver text. For a value of another type get_if gives null, so number and
// checkbox changes pass through without effect.
void AudioExportDialog::PropertyPage_PropertyChanged(int idx, const PropertyValue& value)
{
    PropertyPage& page = Properties();
    const std::string* text = std::get_if<std::string>(&value);
    if (idx == SongRow && text) {
        if (Song* song = project.FindSong(*text)) {
            // No settings are passed, so a newly picked song starts with every channel checked,
            // even when the user returns to the song whose disabled channels are stored.
            const ChannelList channels = BuildChannelList(*song, nullptr);
            page.UpdateCheckBoxList(ChannelsRow, channels.names, channels.checked);
        }
    } else if (idx == FormatRow && text) {
        page.SetPropertyEnabled(BitRateRow, *text != AudioExportFormat::GetLocalizedNameForName(AudioExportFormat::WavFloat));
    } else if (idx == LoopModeRow && text) {
        page.SetPropertyEnabled(LoopCountRow, *text == ExportLoopMode::GetLocalizedNameForName(ExportLoopMode::Loop));
        page.SetPropertyEnabled(DurationRow, *text == ExportLoopMode::GetLocalizedNameForName(ExportLoopMode::Duration));
    }
}

// Any answer but Yes keeps the settings and the rows. After a Yes the project's settings are reset
// at once, without waiting for the dialog to be accepted.
void AudioExportDialog::ButtonCustom_Click(Control*)
{
    if (Platform::MessageBox(nullptr, ResetToDefaultLabel, ResetToDefaultTitle, MessageBoxButtons::YesNo) !=
        DialogResult::Yes)
        return;
    project.AudioExportSettings().ResetToDefault();
    project.AudioExportSettings().Cleanup(project);
    CreateAllProperties(project.FindSong(project.AudioExportSettings().SongId()));
}

// The export starts only after the base class has closed the dialog with OK, and playback is
// stopped first if there is an application instance.
void AudioExportDialog::Close(DialogResult result)
{
    PropertyDialog::Close(result);
    if (result != DialogResult::OK)
        return;
    if (OstraStudio::StaticInstance)
        OstraStudio::StaticInstance->StopSong();
    StartExport();
}

// Reads the rows, stores them in the project's settings and then fills the request from there, so
// the export and the next opening of the dialog work from the same values.
void AudioExportDialog::StartExport()
{
    PropertyPage& page = Properties();
    // The index is used on Songs(), which relies on GetSongNames listing the songs in that same
    // order.
    const int songIndex = page.GetSelectedIndex(SongRow);
    if (songIndex < 0 || size_t(songIndex) >= project.Songs().size())
        return;
    Song* song = project.Songs()[size_t(songIndex)].get();
    const HashName format = AudioExportFormat::Names[size_t(std::clamp(page.GetSelectedIndex(FormatRow), 0, 1))];
    const HashName loopMode = ExportLoopMode::Names[size_t(std::clamp(page.GetSelectedIndex(LoopModeRow), 0, 1))];
    const std::vector<bool> checked = page.GetCheckBoxListValue(ChannelsRow);

    AudioExportSettings& settings = project.AudioExportSettings();
    settings.SetSongId(song->Id());
    settings.SetFormat(format);
    // The two rates come from drop-down rows and are parsed from text, with the defaults as a
    // fallback; the loop count and duration come from number rows.
    settings.SetSampleRate(ParseRowInteger(page.GetPropertyValue(SampleRateRow), DefaultSampleRate));
    settings.SetBitRate(ParseRowInteger(page.GetPropertyValue(BitRateRow), DefaultBitRate));
    settings.SetLoopMode(loopMode);
    settings.SetLoopCount(std::clamp(RowInteger(page.GetPropertyValue(LoopCountRow), 1), 1, MaxLoopCount));
    settings.SetDuration(std::clamp(RowInteger(page.GetPropertyValue(DurationRow), 1), 1, MaxDuration));
    // Starts from an empty list, so channels disabled for an earlier song or export do not linger.
    // The settings keep channel ids, while the request's mask uses positions.
    settings.DisabledChannels().clear();
    size_t next = 0;
    for (const auto& channel : song->Channels())
        if (channel->TypeName() == ChannelType::Instrument) {
            if (next < checked.size() && !checked[next])
                settings.DisabledChannels().push_back(channel->Id());
            next++;
        }

    AudioExportRequest request;
    request.song = song;
    request.format = format;
    request.sampleRate = settings.SampleRate();
    request.bitRate = settings.BitRate();
    const bool durationMode = loopMode == ExportLoopMode::Duration;
    // The override is made only in the request, so the user's loop count stays in the settings. A
    // duration of 90 gives loop count 1000 and 90 seconds; a loop count of 3 outside Duration mode
    // gives 3 and -1, which stands for no time limit.
    request.loopCount = durationMode ? DurationModeLoopCount : settings.LoopCount();
    request.durationSeconds = durationMode ? settings.Duration() : -1;
    request.channelMask = BuildChannelMask(*song, checked);
    request.encodingStep = EncodingAudioLabel;
    // Kept as members because ExportDone needs them after this method has returned.
    extension = AudioExportFormat::GetExtensionForName(format);
    formatName = AudioExportFormat::GetLocalizedNameForName(format);
    songName = song->Name();

    // Created before the job, which is given a reference to it and is already started by the time
    // the dialog is shown.
    progressDialog = std::make_unique<ProgressDialog>(dialogWindow, ExportingTitle, GeneratingAudioLabel);
    job = std::make_unique<AudioExportJob>(request, *progressDialog);
    job->Start();
    progressDialog->ShowDialogAsync([this](DialogResult r) { ExportDone(r); });
}

void AudioExportDialog::ExportDone(DialogResult result)
{
    // Comes first, so the job has finished before its result is looked at.
    job->Join();
    bool exported = false;
    // The save dialog appears only if the progress dialog ended with OK and the job produced a
    // file. In every other case exported stays false and the failure toast is shown.
    if (result == DialogResult::OK && job->HasFile()) {
        // Only the stream the dialog hands out is written: it replaces the
        // target once every byte is in, so a failure keeps the old file.
        exported = FileDialogs::AskSaveFileAsync("Export " + formatName + " File", songName + "." + extension,
                                                 {extension}, {formatName + " Audio File"}, false,
                                                 Settings::LastExportFolder, [&](PlatformFile& file) {
                                                     return file.Stream && job->WriteFile(*file.Stream);
                                                 });
    }
    if (OstraStudio::StaticInstance)
        OstraStudio::StaticInstance->DisplayNotification(exported ? AudioExportSuccessfulToast : AudioExportFailedToast);
}

} // namespace ostra
