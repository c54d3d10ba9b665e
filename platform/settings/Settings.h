/*
 * Keeps the options as static inline members, so one copy serves the whole program and no object
 * is passed around. Callers read and change the members directly; a change reaches the file only
 * through Save or SaveTo, and Load or LoadFrom overwrites what is in memory. Initialize prepares
 * the registry and the shortcuts before it loads. The private Read functions and ValidateLoaded
 * are stages of LoadFrom, and BuildIniFile is the first stage of SaveTo.
 */
#pragma once
// The program-wide user options, read from "OstraStudio.ini" at start-up and
// written back when the shell asks; also the keyboard-shortcut table, the
// per-editor settings, the recent files and the sound-font folders.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/EmptyEvent.h"
#include "platform/input/Shortcut.h"
#include "platform/localization/LocalizedTexts.h"
#include "platform/settings/EditorSettingsRegistry.h"

namespace ostra {

// A forward declaration is enough: the functions below take it by reference or merely declare it
// as a return type.
class IniFile;

using EmptyDelegate = std::function<void()>;

// The initializers of the stored options match the defaults used when a key is missing from the
// file, so a new option needs the same value here and in its Read step.
class Settings {
public:
    // Stored by BuildIniFile as the format number. A file numbered 0 or 1 is read with the older
    // single scale key, and one numbered 0 yields no recent files. After a load Version equals
    // this constant.
    static constexpr int SettingsVersion = 2;
    // Limits both the entries read from the file, numbered 0 to 9, and the list kept by
    // AddRecentFile.
    static constexpr int NumRecentFiles = 10;
    static constexpr int NumQwertyNoteShortcuts = 36;
    static constexpr int NumActiveChannelShortcuts = 24;

    // General
    static inline int Version = 0;
    // After a load, empty when the file names no language or one that Localization has no index
    // for.
    static inline std::string LanguageCode;
    static inline bool CheckUpdates = true;
    static inline bool ShowTutorial = true;
    static inline bool ClearUndoRedoOnSave = true;
    static inline bool RewindAfterPlay = true;
    static inline bool OpenLastProjectOnStart = true;
    static inline bool AutoSaveCopy = true;
    // Goes back to 3 on loading a file that another application version wrote.
    static inline int NewVersionCounter = 3;
    // Empty after a load with OpenLastProjectOnStart off.
    static inline std::string LastProjectFileUri;
    // UI
    static inline int DpiScalingDesktop = 0; // percent; 0 follows the display
    static inline int DpiScalingMobile = 0;
    static inline float FollowPercent = 0.75f;
    static inline float OscilloscopeScale = 2.0f;
    // Input
    static inline int MouseWheelSpeed = 2; // index of MouseWheelZoomSpeed
    static inline bool TrackPadControls = false;
    static inline bool ReverseTrackPadX = false;
    static inline bool ReverseTrackPadY = false;
    static inline float TrackPadMoveSensitity = 10.0f;
    static inline float TrackPadZoomSensitity = 10.0f;
    // Audio
    static inline int AudioBufferSize = 30;
    static inline bool ClipAudio = true;
    // MIDI
    static inline std::string MidiDevice;
    // Folders
    static inline std::string LastFileFolder;
    static inline std::string LastInstrumentFolder;
    static inline std::string LastSampleFolder;
    static inline std::string LastExportFolder;
    static inline std::string LastSoundFontFolder;
    // Lists
    static inline std::vector<std::string> RecentFilesUris;
    // Folders, not files; loading and AddSoundFontUri both skip one that is already listed.
    static inline std::vector<std::string> SoundFontPaths;
    // Mobile: read and written everywhere, used by nothing on the desktop.
    static inline bool AllowVibration = true;
    static inline int MobilePianoHeight = 25;
    static inline int ToolbarPosition = 2; // index of MobileToolbarPosition
    // Has no value until a load finds the entry in the file.
    static inline std::optional<std::string> AndroidStorageRoot;

    // Not in the file.
    static inline bool MultithreadedAudioRendering = false;

    // The shortcut table, sorted by config name after InitShortcuts.
    static inline std::vector<Shortcut*> AllShortcuts;
    // Owns its shortcuts through unique_ptr, whereas AllShortcuts and the pointers below are raw
    // and must not outlive what they point to.
    static inline std::vector<std::unique_ptr<Shortcut>> DefaultShortcuts;
    static inline Shortcut* FileNewShortcut = nullptr;
    static inline Shortcut* FileOpenShortcut = nullptr;
    static inline Shortcut* FileSaveShortcut = nullptr;
    static inline Shortcut* FileSaveAsShortcut = nullptr;
    static inline Shortcut* FileExportShortcut = nullptr;
    static inline Shortcut* CopyShortcut = nullptr;
    static inline Shortcut* CutShortcut = nullptr;
    static inline Shortcut* PasteShortcut = nullptr;
    static inline Shortcut* DeleteShortcut = nullptr;
    static inline Shortcut* SelectAllShortcut = nullptr;
    static inline Shortcut* UndoShortcut = nullptr;
    static inline Shortcut* RedoShortcut = nullptr;
    static inline Shortcut* QwertyShortcut = nullptr;
    static inline Shortcut* PianoShortcut = nullptr;
    static inline Shortcut* PlayShortcut = nullptr;
    static inline Shortcut* PlayFromStartShortcut = nullptr;
    static inline Shortcut* PlayFromPatternShortcut = nullptr; // no shortcut is built for it
    static inline Shortcut* PlayFromLoopShortcut = nullptr;    // no shortcut is built for it
    static inline Shortcut* SeekStartShortcut = nullptr;
    static inline Shortcut* SnapBeatToggleShortcut = nullptr;
    static inline Shortcut* SnapGrid11Shortcut = nullptr;
    static inline Shortcut* SnapGrid12Shortcut = nullptr;
    static inline Shortcut* SnapGrid13Shortcut = nullptr;
    static inline Shortcut* SnapGrid14Shortcut = nullptr;
    static inline Shortcut* SnapGrid16Shortcut = nullptr;
    static inline Shortcut* SnapGrid18Shortcut = nullptr;
    static inline Shortcut* QwertyOctaveUpShortcut = nullptr;
    static inline Shortcut* QwertyOctaveDownShortcut = nullptr;
    static inline Shortcut* SlideNoteShortcut = nullptr;
    static inline Shortcut* AttackShortcut = nullptr;
    static inline Shortcut* ReleaseNoteShortcut = nullptr;
    static inline std::array<Shortcut*, NumQwertyNoteShortcuts> QwertyNoteShortcuts{};
    static inline std::array<Shortcut*, NumActiveChannelShortcuts> ActiveChannelShortcuts{};

    // Display names of the shortcuts.
    static inline LocalizedString FileNewName, FileOpenName, FileSaveName, FileSaveAsName, FileExportName;
    static inline LocalizedString CopyName, CutName, PasteName, DeleteName, SelectAllName, UndoName, RedoName;
    static inline LocalizedString ToggleQwertyName, TogglePianoName, PlayName, PlayFromStartName, SeekStartName;
    static inline LocalizedString SeekStartPatternName, SnapBeatToggleName, SnapGridFormat;
    static inline LocalizedString QwertyOctaveUpName, QwertyOctaveDownName, SlideNoteName, AttackName;
    static inline LocalizedString ReleaseNoteName, QwertyPrefix, SetActiveChannelPrefix;
    static const LocalizedTexts Texts;

    // Raised through NotifyKeyboardShortcutsChanged, which LoadFrom does not call.
    static inline EmptyEvent KeyboardShortcutsChanged;

    static void Initialize();
    // Rebuilds the registry from scratch, so references obtained earlier from
    // GetCustomEditorSettings become invalid.
    static void InitEditorSettings();
    // The same from a given kind table; a kind listed twice or a declared
    // editor-settings class missing from it throws std::logic_error.
    static void InitEditorSettings(std::span<const EditorSettingsKind> kinds);
    static void InitShortcuts();
    // Replaces the values in memory, unsaved changes included.
    static void Load();
    static void Save();
    // Load and Save of a given file (the others use GetConfigFileName).
    static void LoadFrom(const std::string& path);
    static void SaveTo(const std::string& path);

    static std::string GetConfigFileName();
    static std::string GetAutoSaveFilePath();
    static std::string LoadLanguageCodeOnly();
    static std::string LoadLanguageCodeOnly(const std::string& path);

    // Throws std::out_of_range naming the type when it was never registered.
    template <typename T>
    static T& GetCustomEditorSettings()
    {
        // The cast relies on the kind table creating a T for typeid(T), as Kind does. The lookup
        // is by exact type, so asking for a base class of a registered kind does not find it.
        return static_cast<T&>(GetCustomEditorSettings(typeid(T)));
    }
    static CustomEditorSettings& GetCustomEditorSettings(std::type_index type);
    static const EditorSettingsRegistry& EditorSettings();

    // Changes the list in memory only, while AddSoundFontUri also calls Save.
    static void AddRecentFile(const std::string& path);
    static void AddSoundFontUri(const std::string& path);
    // This and SetDpiScaling work on the desktop scale. The setter stores the number as given;
    // once saved, one that is not among the allowed percentages becomes 0 on the next load.
    static int GetDpiScaling() { return DpiScalingDesktop; }
    static void SetDpiScaling(int percent) { DpiScalingDesktop = percent; }
    static float MouseWheelSpeedFactor();
    static float MouseWheelSpeedFactorLog2();
    static void NotifyKeyboardShortcutsChanged() { KeyboardShortcutsChanged.Raise(); }

private:
    // Sets Version, so it has to run before the steps that test it.
    static void ReadGeneral(const IniFile& ini);
    static void ReadDisplayAndInput(const IniFile& ini);
    static void ReadFoldersAndLists(const IniFile& ini);
    static void ReadShortcuts(const IniFile& ini);
    static void ReadSoundFonts(const IniFile& ini);
    // Works on the members, not on the file, so it must follow the steps that fill them.
    static void ValidateLoaded();
    static void ReadMobile(const IniFile& ini);
    static IniFile BuildIniFile();
};

} // namespace ostra
