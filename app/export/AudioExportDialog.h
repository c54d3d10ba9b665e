#pragma once
// Renders one song of the project to a WAV (32-bit float) or Ogg Vorbis
// file. The choices are kept in the project's export settings; the render
// runs behind a progress dialog, and the file is written only once the
// user has chosen where.
#include <memory>
#include <string>
#include <vector>

#include "controls/dialogs/PropertyDialog.h"
#include "controls/forms/PropertyValue.h"
#include "model/song/ChannelMask.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

class AudioExportJob;
class AudioExportSettings;
class ProgressDialog;
class Project;
class Song;

class AudioExportDialog : public PropertyDialog {
public:
    static inline LocalizedString AudioExportTitle;
    static inline LocalizedString SongLabel;
    static inline LocalizedString FormatLabel;
    static inline LocalizedString SampleRateLabel;
    static inline LocalizedString BitRateLabel;
    static inline LocalizedString LoopModeLabel;
    static inline LocalizedString LoopCountLabel;
    static inline LocalizedString DurationLabel;
    static inline LocalizedString ChannelsLabel;
    static inline LocalizedString ExportLabel;
    static inline LocalizedString SongTooltip;
    static inline LocalizedString FormatTooltip;
    static inline LocalizedString SampleRateTooltip;
    static inline LocalizedString BitRateTooltip;
    static inline LocalizedString LoopModeTooltip;
    static inline LocalizedString LoopCountTooltip;
    static inline LocalizedString DurationTooltip;
    static inline LocalizedString ChannelsTooltip;
    static inline LocalizedString AudioExportSuccessfulToast;
    static inline LocalizedString AudioExportFailedToast;
    static inline LocalizedString ExportingTitle;
    static inline LocalizedString GeneratingAudioLabel;
    static inline LocalizedString EncodingAudioLabel;
    static inline LocalizedString ResetToDefaultTitle;
    static inline LocalizedString ResetToDefaultLabel;
    static const LocalizedTexts Texts;

    enum Row { SongRow, FormatRow, SampleRateRow, BitRateRow, LoopModeRow, LoopCountRow, DurationRow, ChannelsRow };
    static constexpr int DialogWidth = 400;
    static const std::vector<std::string> SampleRates;
    static const std::vector<std::string> BitRates;

    AudioExportDialog(ControlWindow& window, Project& project);
    ~AudioExportDialog() override;

    void Close(DialogResult result) override;

    // The instrument channels of the song, checked unless the settings
    // (when given) list them as disabled.
    struct ChannelList {
        std::vector<std::string> names;
        std::vector<bool> checked;
    };
    static ChannelList BuildChannelList(const Song& song, AudioExportSettings* settings);
    // Every bit set but those of unchecked instrument channels, at their
    // position among all the song's channels.
    static ChannelMask BuildChannelMask(const Song& song, const std::vector<bool>& checked);

    AudioExportJob* Job() const { return job.get(); }
    ProgressDialog* Progress() const { return progressDialog.get(); }

protected:
    void ButtonCustom_Click(Control* sender) override;

private:
    void CreateAllProperties(Song* song);
    void PropertyPage_PropertyChanged(int idx, const PropertyValue& value);
    void UpdateRowStates(bool vorbis, bool loopMode, bool durationMode);
    void StartExport();
    void ExportDone(DialogResult result);

    Project& project;
    std::unique_ptr<ProgressDialog> progressDialog;
    std::unique_ptr<AudioExportJob> job;
    std::string formatName;
    std::string extension;
    std::string songName;
    int changedSubscription = 0;
};

} // namespace ostra
