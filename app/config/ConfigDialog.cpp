#include "app/config/ConfigDialog.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app/export/ExportRows.h"
#include "app/files/AutoSaveSlot.h"
#include "controls/dialogs/PropertyDialog.h"
#include "controls/events/KeyEventArgs.h"
#include "controls/forms/PropertyPage.h"
#include "controls/window/ControlWindow.h"
#include "midi/Midi.h"
#include "platform/MouseWheelZoomSpeed.h"
#include "platform/Platform.h"
#include "platform/localization/Localization.h"
#include "platform/settings/Settings.h"
#include "render/DpiScaling.h"
#include "render/window/ControlContext.h"

namespace ostra {

const LocalizedTexts ConfigDialog::Texts{
    "ConfigDialog",
    {{"Title", &Title},
     LocalizedArray("ConfigSectionNames", ConfigSectionNames, Count),
     {"SystemOption", &SystemOption},
     {"LanguageLabel", &LanguageLabel},
     {"LanguageTooltip", &LanguageTooltip},
     {"CheckForUpdatesLabel", &CheckForUpdatesLabel},
     {"CheckUpdatesTooltip", &CheckUpdatesTooltip},
     {"ShowTutorialLabel", &ShowTutorialLabel},
     {"ShowTutorialTooltip", &ShowTutorialTooltip},
     {"ClearUndoLabel", &ClearUndoLabel},
     {"ClearUndoRedoTooltip", &ClearUndoRedoTooltip},
     {"RewindAfterPlayLabel", &RewindAfterPlayLabel},
     {"ReviewAfterPlayTooltip", &ReviewAfterPlayTooltip},
     {"OpenLastProjectLabel", &OpenLastProjectLabel},
     {"OpenLastTooltip", &OpenLastTooltip},
     {"AutosaveLabel", &AutosaveLabel},
     {"AutosaveTooltip", &AutosaveTooltip},
     {"OpenAutosaveFolderLabel", &OpenAutosaveFolderLabel},
     {"AutosaveFolderTooltip", &AutosaveFolderTooltip},
     {"ScalingLabel", &ScalingLabel},
     {"AutoDetectFormat", &AutoDetectFormat},
     {"ScalingTooltip", &ScalingTooltip},
     {"FollowRangeLabel", &FollowRangeLabel},
     {"FollowRangeTooltip", &FollowRangeTooltip},
     {"OscilloscopeScaleLabel", &OscilloscopeScaleLabel},
     {"OscilloscopeScaleTooltip", &OscilloscopeScaleTooltip},
     {"MouseWheelSpeedLabel", &MouseWheelSpeedLabel},
     {"MouseWheelSpeedTooltip", &MouseWheelSpeedTooltip},
     {"TrackpadControlsLabel", &TrackpadControlsLabel},
     {"TrackpadControlsTooltip", &TrackpadControlsTooltip},
     {"ReverseTrackpadXLabel", &ReverseTrackpadXLabel},
     {"ReverseTrackpadYLabel", &ReverseTrackpadYLabel},
     {"TrackpadSensitivityLabel", &TrackpadSensitivityLabel},
     {"TrackpadZoomSensitivityLabel", &TrackpadZoomSensitivityLabel},
     {"AudioBufferSizeLabel", &AudioBufferSizeLabel},
     {"AudioBufferSizeTooltip", &AudioBufferSizeTooltip},
     {"ClipAudioLabel", &ClipAudioLabel},
     {"ClipAudioTooltip", &ClipAudioTooltip},
     {"DeviceLabel", &DeviceLabel},
     {"MidiDeviceTooltip", &MidiDeviceTooltip},
     {"DoubleClickLabel", &DoubleClickLabel},
     {"ActionColumn", &ActionColumn},
     {"KeyColumn", &KeyColumn},
     {"KeyAltColumn", &KeyAltColumn},
     {"ResetDefaultLabel", &ResetDefaultLabel},
     {"PressKeyOrCancel", &PressKeyOrCancel}}};

namespace {

enum GeneralRow { LanguageRow, CheckUpdatesRow, ShowTutorialRow, ClearUndoRow, RewindRow, OpenLastRow, AutoSaveRow,
                  AutoSaveFolderRow };
enum UserInterfaceRow { ScalingRow, FollowRow, OscilloscopeRow };
enum InputRow { WheelRow, TrackpadRow, ReverseXRow, ReverseYRow, MoveSensitivityRow, ZoomSensitivityRow };
enum SoundRow { BufferSizeRow, ClipRow };
enum KeysRow { KeysGridRow, KeysResetRow };
constexpr int KeysGridRows = 10;

std::string Percent(double fraction) { return std::to_string(int(std::lround(fraction * 100.0))) + "%"; }
std::string OneDecimal(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

double RowNumber(const PropertyValue& value, double fallback)
{
    if (const double* d = std::get_if<double>(&value))
        return *d;
    if (const float* f = std::get_if<float>(&value))
        return *f;
    if (const int32_t* i = std::get_if<int32_t>(&value))
        return *i;
    return fallback;
}

bool IsModifierKey(Keys key)
{
    switch (key) {
    case Keys::LeftShift: case Keys::RightShift: case Keys::LeftControl: case Keys::RightControl:
    case Keys::LeftAlt: case Keys::RightAlt: case Keys::LeftSuper: case Keys::RightSuper:
        return true;
    default:
        return false;
    }
}

} // namespace

ConfigDialog::ConfigDialog(ControlWindow& window)
    : MultiPropertyDialog(window, Title, DialogDefaultLargeDialog, DialogWidth, TabColumnWidth),
      shortcuts(Shortcut::CloneList(Settings::AllShortcuts))
{
    for (int i = 0; i < Count; ++i) {
        PropertyPage& page = AddPropertyPage(ConfigSectionNames[i], SectionImageNames[size_t(i)]);
        CreatePropertyPage(page, ConfigSection(i));
        SetPageVisible(i, SectionValid[size_t(i)]);
    }
}

ConfigDialog::~ConfigDialog() = default;

std::vector<std::string> ConfigDialog::BuildLanguageList()
{
    std::vector<std::string> list{SystemOption.Value()};
    list.insert(list.end(), Localization::LanguageNames.begin(), Localization::LanguageNames.end());
    return list;
}

std::vector<std::string> ConfigDialog::BuildDpiScalingList() const
{
    std::vector<std::string> list{AutoDetectFormat.Format(int(std::lround(Dpi().DetectedScaling() * 100.0f)))};
    for (int value : ScalingValues)
        list.push_back(std::to_string(value) + "%");
    return list;
}

void ConfigDialog::CreatePropertyPage(PropertyPage& page, ConfigSection section)
{
    switch (section) {
    case General: CreateGeneralPage(page); break;
    case UserInterface: CreateUserInterfacePage(page); break;
    case Input: CreateInputPage(page); break;
    case Sound: CreateSoundPage(page); break;
    case MIDI: CreateMidiPage(page); break;
    case Keys: CreateKeysPage(page); break;
    default: break;
    }
    page.Build();
    pages[size_t(section)] = &page;
}

void ConfigDialog::CreateGeneralPage(PropertyPage& page)
{
    const std::vector<std::string> languages = BuildLanguageList();
    std::string language = languages[0];
    for (size_t i = 0; i < Localization::LanguageCodes.size(); ++i) {
        std::string code = Settings::LanguageCode;
        std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return char(std::toupper(c)); });
        if (code == Localization::LanguageCodes[i])
            language = languages[i + 1];
    }
    page.AddDropDownList(RowLabel(LanguageLabel), languages, language, LanguageTooltip);
    page.AddCheckBox(RowLabel(CheckForUpdatesLabel), Settings::CheckUpdates, CheckUpdatesTooltip);
    page.AddCheckBox(RowLabel(ShowTutorialLabel), Settings::ShowTutorial, ShowTutorialTooltip);
    page.AddCheckBox(RowLabel(ClearUndoLabel), Settings::ClearUndoRedoOnSave, ClearUndoRedoTooltip);
    page.AddCheckBox(RowLabel(RewindAfterPlayLabel), Settings::RewindAfterPlay, ReviewAfterPlayTooltip);
    page.AddCheckBox(RowLabel(OpenLastProjectLabel), Settings::OpenLastProjectOnStart, OpenLastTooltip);
    page.AddCheckBox(RowLabel(AutosaveLabel), Settings::AutoSaveCopy, AutosaveTooltip);
    page.AddButton(std::nullopt, OpenAutosaveFolderLabel, AutosaveFolderTooltip);
    page.SetPropertyVisible(CheckUpdatesRow, Platform::IsPortableMode());
    page.PropertyClicked.Subscribe(
        [this](PropertyPage*, ClickType click, int idx, int, int) { GeneralPage_PropertyClicked(click, idx); });
}

void ConfigDialog::GeneralPage_PropertyClicked(ClickType click, int idx)
{
    if (click == ClickType::Button && idx == AutoSaveFolderRow)
        Platform::OpenUrl((std::filesystem::path(Platform::SettingsDirectory()) / AutoSaveFolder).string());
}

void ConfigDialog::CreateUserInterfacePage(PropertyPage& page)
{
    const std::vector<std::string> scalings = BuildDpiScalingList();
    const auto listed = std::find(ScalingValues.begin(), ScalingValues.end(), Settings::DpiScalingDesktop);
    const size_t selected = listed == ScalingValues.end() ? 0 : size_t(listed - ScalingValues.begin()) + 1;
    page.AddDropDownList(RowLabel(ScalingLabel), scalings, scalings[selected], ScalingTooltip);
    page.AddSlider(RowLabel(FollowRangeLabel), Settings::FollowPercent, 0.05, 0.95, Percent, FollowRangeTooltip);
    page.AddSlider(RowLabel(OscilloscopeScaleLabel), Settings::OscilloscopeScale, 1.0, 4.0, Percent,
                   OscilloscopeScaleTooltip);
}

void ConfigDialog::CreateInputPage(PropertyPage& page)
{
    std::vector<std::string> speeds;
    for (const LocalizedString& name : MouseWheelZoomSpeed::LocalizedNames)
        speeds.push_back(name.Value());
    const int speed = Settings::MouseWheelSpeed >= 0 && Settings::MouseWheelSpeed < MouseWheelZoomSpeed::Count
                          ? Settings::MouseWheelSpeed
                          : 0;
    page.AddDropDownList(RowLabel(MouseWheelSpeedLabel), speeds, speeds[size_t(speed)], MouseWheelSpeedTooltip);
    page.AddCheckBox(RowLabel(TrackpadControlsLabel), Settings::TrackPadControls, TrackpadControlsTooltip);
    page.AddCheckBox(RowLabel(ReverseTrackpadXLabel), Settings::ReverseTrackPadX);
    page.AddCheckBox(RowLabel(ReverseTrackpadYLabel), Settings::ReverseTrackPadY);
    page.AddSlider(RowLabel(TrackpadSensitivityLabel), Settings::TrackPadMoveSensitity, 1.0, 20.0, OneDecimal);
    page.AddSlider(RowLabel(TrackpadZoomSensitivityLabel), Settings::TrackPadZoomSensitity, 1.0, 20.0, OneDecimal);
    page.SetPropertyVisible(ZoomSensitivityRow, false);
    page.PropertyChanged.Subscribe(
        [this](PropertyPage*, int idx, int, int, const PropertyValue&) { InputPage_PropertyChanged(idx); });
    InputPage_PropertyChanged(TrackpadRow);
}

void ConfigDialog::InputPage_PropertyChanged(int idx)
{
    PropertyPage& page = *(pages[Input] ? pages[Input] : &GetPropertyPage(Input));
    if (idx != TrackpadRow)
        return;
    const bool trackpad = page.GetPropertyValue<bool>(TrackpadRow);
    for (int row = ReverseXRow; row <= ZoomSensitivityRow; ++row)
        page.SetPropertyEnabled(row, trackpad);
}

void ConfigDialog::CreateSoundPage(PropertyPage& page)
{
    page.AddNumericUpDown(RowLabel(AudioBufferSizeLabel), float(Settings::AudioBufferSize), 1, 500, 1,
                          AudioBufferSizeTooltip);
    page.AddCheckBox(RowLabel(ClipAudioLabel), Settings::ClipAudio, ClipAudioTooltip);
}

void ConfigDialog::CreateMidiPage(PropertyPage& page)
{
    midiDevices.clear();
    for (int32_t i = 0; i < Midi::InputCount(); ++i)
        if (std::string name = Midi::GetDeviceName(i); !name.empty())
            midiDevices.push_back(name);
    std::optional<std::string> selected;
    if (std::find(midiDevices.begin(), midiDevices.end(), Settings::MidiDevice) != midiDevices.end())
        selected = Settings::MidiDevice;
    else if (!midiDevices.empty())
        selected = midiDevices.front();
    page.AddDropDownList(RowLabel(DeviceLabel), midiDevices, selected, MidiDeviceTooltip);
}

GridTable ConfigDialog::GetKeyboardShortcutStrings() const
{
    GridTable table;
    for (const auto& shortcut : shortcuts)
        table.push_back({CellValue(shortcut->DisplayName), CellValue(shortcut->ToDisplayString(0)),
                         CellValue(shortcut->ToDisplayString(1))});
    return table;
}

void ConfigDialog::CreateKeysPage(PropertyPage& page)
{
    const GridTable data = GetKeyboardShortcutStrings();
    page.AddGrid(DoubleClickLabel.Value(),
                 {ColumnDesc(ActionColumn, 0.4f), ColumnDesc(KeyColumn, 0.3f), ColumnDesc(KeyAltColumn, 0.3f)}, &data,
                 KeysGridRows, {}, GridOptionsNone, PropertyForceFullWidth);
    page.SetColumnEnabled(KeysGridRow, 0, false);
    page.AddButton(std::nullopt, ResetDefaultLabel);
    page.PropertyClicked.Subscribe([this](PropertyPage*, ClickType click, int idx, int row, int column) {
        KeyboardPage_PropertyClicked(click, idx, row, column);
    });
}

void ConfigDialog::RefreshKeysGrid() { pages[Keys]->UpdateGrid(KeysGridRow, GetKeyboardShortcutStrings()); }

void ConfigDialog::KeyboardPage_PropertyClicked(ClickType click, int idx, int row, int column)
{
    if (idx == KeysResetRow && click == ClickType::Button) {
        std::vector<Shortcut*> defaults;
        for (const auto& shortcut : Settings::DefaultShortcuts)
            defaults.push_back(shortcut.get());
        shortcuts = Shortcut::CloneList(defaults);
        RefreshKeysGrid();
        return;
    }
    if (idx != KeysGridRow || column < 1 || column > 2 || row < 0 || size_t(row) >= shortcuts.size())
        return;
    if (click == ClickType::Double) {
        keysRowIndex = row;
        keysColIndex = column;
        pressKeyDialog = std::make_unique<PropertyDialog>(
            dialogWindow, "", DialogFlags(DialogCenter | DialogCanCancel | DialogCastShadow | DialogFade), 300);
        pressKeyDialog->Properties().AddLabel(std::nullopt, PressKeyOrCancel);
        pressKeyDialog->Properties().Build();
        PropertyDialog* dialog = pressKeyDialog.get();
        dialog->DialogKeyDown.Subscribe([this, dialog](WindowDialog*, KeyEventArgs& e) { Dlg_KeyboardKeyDown(*dialog, e); });
        dialog->ShowDialogAsync();
    } else if (click == ClickType::Right) {
        shortcuts[size_t(row)]->Clear(column - 1);
        RefreshKeysGrid();
    }
}

void ConfigDialog::Dlg_KeyboardKeyDown(PropertyDialog& dialog, KeyEventArgs& e)
{
    e.MarkHandled();
    if (e.Key() == Keys::Escape) {
        if (dialog.IsTopDialog())
            dialog.Close(DialogResult::Cancel);
        return;
    }
    // A modifier alone: wait for the key it goes with.
    if (IsModifierKey(e.Key()) || keysRowIndex < 0)
        return;
    AssignKeyboardKey(keysRowIndex, keysColIndex - 1, e);
    RefreshKeysGrid();
    if (dialog.IsTopDialog())
        dialog.Close(DialogResult::OK);
}

void ConfigDialog::AssignKeyboardKey(int row, int binding, const KeyEventArgs& e)
{
    Shortcut& edited = *shortcuts[size_t(row)];
    // The settings file has no spelling for Super, so a binding with it
    // would change at the next start; it is dropped here instead.
    int modifiers = int(e.Modifiers()) & ~int(ModifierKeys::Super);
    if (!edited.AllowModifiers)
        modifiers = 0;
    const ModifierKeys mods = ModifierKeys(modifiers);
    for (const auto& shortcut : shortcuts)
        for (int i = 0; i < 2; ++i)
            if (shortcut->Matches(e.Key(), mods, i))
                shortcut->Clear(i);
    edited.KeyValues[size_t(binding)] = e.Key();
    edited.Modifiers[size_t(binding)] = mods;
}

void ConfigDialog::Close(DialogResult result)
{
    if (result == DialogResult::OK)
        ApplySettings();
    MultiPropertyDialog::Close(result);
}

void ConfigDialog::ApplySettings()
{
    PropertyPage& general = *pages[General];
    const int language = general.GetSelectedIndex(LanguageRow);
    Settings::LanguageCode = language <= 0 ? "" : Localization::LanguageCodes[size_t(language - 1)];
    Settings::CheckUpdates = general.GetPropertyValue<bool>(CheckUpdatesRow);
    Settings::ShowTutorial = general.GetPropertyValue<bool>(ShowTutorialRow);
    Settings::ClearUndoRedoOnSave = general.GetPropertyValue<bool>(ClearUndoRow);
    Settings::RewindAfterPlay = general.GetPropertyValue<bool>(RewindRow);
    Settings::OpenLastProjectOnStart = general.GetPropertyValue<bool>(OpenLastRow);
    Settings::AutoSaveCopy = general.GetPropertyValue<bool>(AutoSaveRow);

    PropertyPage& ui = *pages[UserInterface];
    const int scaling = ui.GetSelectedIndex(ScalingRow);
    Settings::DpiScalingDesktop = scaling <= 0 ? 0 : ScalingValues[size_t(scaling - 1)];
    Settings::FollowPercent = float(RowNumber(ui.GetPropertyValue(FollowRow), Settings::FollowPercent));
    Settings::OscilloscopeScale = float(RowNumber(ui.GetPropertyValue(OscilloscopeRow), Settings::OscilloscopeScale));

    PropertyPage& sound = *pages[Sound];
    const int bufferSize = int(std::lround(RowNumber(sound.GetPropertyValue(BufferSizeRow), Settings::AudioBufferSize)));
    const bool clip = sound.GetPropertyValue<bool>(ClipRow);
    audioChanged = bufferSize != Settings::AudioBufferSize || clip != Settings::ClipAudio;
    Settings::AudioBufferSize = bufferSize;
    Settings::MultithreadedAudioRendering = false;
    Settings::ClipAudio = clip;

    PropertyPage& midi = *pages[MIDI];
    const int device = midi.GetSelectedIndex(0);
    const std::string deviceName =
        device >= 0 && size_t(device) < midiDevices.size() ? midiDevices[size_t(device)] : std::string();
    midiChanged = deviceName != Settings::MidiDevice;
    Settings::MidiDevice = deviceName;

    PropertyPage& input = *pages[Input];
    Settings::MouseWheelSpeed = std::max(input.GetSelectedIndex(WheelRow), 0);
    Settings::TrackPadControls = input.GetPropertyValue<bool>(TrackpadRow);
    Settings::ReverseTrackPadX = input.GetPropertyValue<bool>(ReverseXRow);
    Settings::ReverseTrackPadY = input.GetPropertyValue<bool>(ReverseYRow);
    Settings::TrackPadMoveSensitity =
        float(RowNumber(input.GetPropertyValue(MoveSensitivityRow), Settings::TrackPadMoveSensitity));
    Settings::TrackPadZoomSensitity =
        float(RowNumber(input.GetPropertyValue(ZoomSensitivityRow), Settings::TrackPadZoomSensitity));

    for (size_t i = 0; i < shortcuts.size() && i < Settings::AllShortcuts.size(); ++i) {
        Settings::AllShortcuts[i]->KeyValues = shortcuts[i]->KeyValues;
        Settings::AllShortcuts[i]->Modifiers = shortcuts[i]->Modifiers;
    }
    Settings::Save();
    Settings::NotifyKeyboardShortcutsChanged();
}

} // namespace ostra
