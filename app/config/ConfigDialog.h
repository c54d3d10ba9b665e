#pragma once
// The user settings on tabbed pages: general options, interface, input,
// sound, MIDI and the keyboard shortcuts. Nothing changes until OK, which
// writes every value back in a fixed order, saves the settings file and
// announces changed shortcuts. The shortcuts are edited on a copy.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "controls/dialogs/MultiPropertyDialog.h"
#include "controls/forms/PropertyType.h"
#include "controls/grid/CellValue.h"
#include "platform/input/Shortcut.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

class KeyEventArgs;
class PropertyDialog;
class PropertyPage;

class ConfigDialog : public MultiPropertyDialog {
public:
    enum ConfigSection { General, UserInterface, Input, Sound, MIDI, Keys, Mobile, Count };
    static constexpr std::array<bool, Count> SectionValid{true, true, true, true, true, true, false};
    static constexpr std::array<const char*, Count> SectionImageNames{
        "ConfigGeneral", "ConfigUserInterface", "ConfigInput", "ConfigSound", "ConfigMIDI", "ConfigKeys",
        "ConfigMobile"};
    static constexpr std::array<int, 7> ScalingValues{100, 125, 150, 175, 200, 225, 250};

    static inline LocalizedString Title;
    static inline LocalizedString ConfigSectionNames[Count];
    static inline LocalizedString SystemOption;
    static inline LocalizedString LanguageLabel, LanguageTooltip;
    static inline LocalizedString CheckForUpdatesLabel, CheckUpdatesTooltip;
    static inline LocalizedString ShowTutorialLabel, ShowTutorialTooltip;
    static inline LocalizedString ClearUndoLabel, ClearUndoRedoTooltip;
    static inline LocalizedString RewindAfterPlayLabel, ReviewAfterPlayTooltip;
    static inline LocalizedString OpenLastProjectLabel, OpenLastTooltip;
    static inline LocalizedString AutosaveLabel, AutosaveTooltip;
    static inline LocalizedString OpenAutosaveFolderLabel, AutosaveFolderTooltip;
    static inline LocalizedString ScalingLabel, AutoDetectFormat, ScalingTooltip;
    static inline LocalizedString FollowRangeLabel, FollowRangeTooltip;
    static inline LocalizedString OscilloscopeScaleLabel, OscilloscopeScaleTooltip;
    static inline LocalizedString MouseWheelSpeedLabel, MouseWheelSpeedTooltip;
    static inline LocalizedString TrackpadControlsLabel, TrackpadControlsTooltip;
    static inline LocalizedString ReverseTrackpadXLabel, ReverseTrackpadYLabel;
    static inline LocalizedString TrackpadSensitivityLabel, TrackpadZoomSensitivityLabel;
    static inline LocalizedString AudioBufferSizeLabel, AudioBufferSizeTooltip;
    static inline LocalizedString ClipAudioLabel, ClipAudioTooltip;
    static inline LocalizedString DeviceLabel, MidiDeviceTooltip;
    static inline LocalizedString DoubleClickLabel, ActionColumn, KeyColumn, KeyAltColumn;
    static inline LocalizedString ResetDefaultLabel, PressKeyOrCancel;
    static const LocalizedTexts Texts;

    static constexpr int DialogWidth = 570;
    static constexpr int TabColumnWidth = 150;

    explicit ConfigDialog(ControlWindow& window);
    ~ConfigDialog() override;

    // Valid after OK.
    bool MidiSettingsChanged() const { return midiChanged; }
    bool AudioSettingsChanged() const { return audioChanged; }

    void Close(DialogResult result) override;

    // One row per shortcut: its name and both bindings' display texts.
    GridTable GetKeyboardShortcutStrings() const;
    // Clears every binding of every shortcut that matches the key, then
    // binds it to the row's binding; Super cannot be stored and is dropped.
    void AssignKeyboardKey(int row, int binding, const KeyEventArgs& e);
    // The press-key dialog's handling of one key.
    void Dlg_KeyboardKeyDown(PropertyDialog& dialog, KeyEventArgs& e);

    const std::vector<std::unique_ptr<Shortcut>>& Shortcuts() const { return shortcuts; }
    PropertyPage& Page(ConfigSection section) { return *pages[size_t(section)]; }
    PropertyDialog* PressKeyDialog() const { return pressKeyDialog.get(); }

    static std::vector<std::string> BuildLanguageList();
    std::vector<std::string> BuildDpiScalingList() const;

private:
    void CreatePropertyPage(PropertyPage& page, ConfigSection section);
    void CreateGeneralPage(PropertyPage& page);
    void CreateUserInterfacePage(PropertyPage& page);
    void CreateInputPage(PropertyPage& page);
    void CreateSoundPage(PropertyPage& page);
    void CreateMidiPage(PropertyPage& page);
    void CreateKeysPage(PropertyPage& page);
    void GeneralPage_PropertyClicked(ClickType click, int idx);
    void InputPage_PropertyChanged(int idx);
    void KeyboardPage_PropertyClicked(ClickType click, int idx, int row, int column);
    void RefreshKeysGrid();
    void ApplySettings();

    std::array<PropertyPage*, Count> pages{};
    std::vector<std::unique_ptr<Shortcut>> shortcuts;
    std::vector<std::string> midiDevices;
    std::unique_ptr<PropertyDialog> pressKeyDialog;
    int keysRowIndex = -1;
    int keysColIndex = -1;
    bool midiChanged = false;
    bool audioChanged = false;
};

} // namespace ostra
