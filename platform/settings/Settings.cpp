/*
 * Moves the options between the static members of Settings and an ini file. Loading runs a fixed
 * sequence of Read steps, with ValidateLoaded among them, and then hands the same IniFile to each
 * registered editor-settings object; saving builds a new IniFile from the members. The file's
 * version number steers how some entries are read, so it is read first and replaced by the current
 * one last. The editor registry and the shortcut table must be filled before a load, since loading
 * walks them.
 */
#include "platform/settings/Settings.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cxxabi.h>
#include <filesystem>

#include "platform/IniFile.h"
#include "platform/MouseWheelZoomSpeed.h"
#include "platform/Platform.h"
#include "platform/localization/Localization.h"
#include "platform/log/Log.h"
#include "platform/os/DataFolders.h"

namespace ostra {
namespace fs = std::filesystem;

namespace {

// Percentages a loaded desktop scale may have; ValidateLoaded turns another value, such as 110,
// into 0.
constexpr int kAllowedDpiScalings[] = {100, 125, 150, 175, 200, 225, 250};
constexpr int kMouseWheelSpeedCount = static_cast<int>(MouseWheelZoomSpeed::Factors.size());
// Has to match MobileToolbarPosition::Count, or a valid position would be rejected or an invalid
// one accepted.
constexpr int kMobileToolbarPositionCount = 3;

EditorSettingsRegistry& Registry()
{
    static EditorSettingsRegistry registry;
    return registry;
}

bool FolderExists(const std::string& folder)
{
    // The error_code overload reports a path that cannot be examined as false instead of throwing.
    std::error_code error;
    return !folder.empty() && fs::is_directory(folder, error);
}

bool FileExists(const std::string& path)
{
    std::error_code error;
    return !path.empty() && fs::is_regular_file(path, error);
}

// The folder beside the executable when it exists, else empty.
std::string BesideExecutable(const char* name)
{
    const std::string folder = (os::ExecutableFolder() / name).string();
    return FolderExists(folder) ? folder : std::string();
}

// Values used as indices fall back to their default when out of range, so a
// hand-edited file cannot index past a table.
int IndexOrDefault(int value, int count, int defaultValue)
{
    return value >= 0 && value < count ? value : defaultValue;
}

std::string Demangled(const char* name)
{
    int status = 0;
    // The demangler allocates its result with malloc, hence the free below, which accepts null
    // too. On failure the raw name is used. "N5ostra17PianoRollSettingsE" becomes
    // "ostra::PianoRollSettings".
    char* demangled = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string result = status == 0 && demangled ? demangled : name;
    std::free(demangled);
    return result;
}

std::optional<std::string_view> TryGet(const IniFile& ini, const std::string& section, const std::string& key,
                                       std::string& storage)
{
    if (!ini.TryGetString(section, key, storage))
        return std::nullopt;
    // The view points into storage, so it holds only until storage is changed or reused for the
    // next key.
    return std::string_view(storage);
}

} // namespace

void Settings::Initialize()
{
    // Both tables come before Load: with an empty registry or shortcut list the matching parts of
    // the file would be skipped.
    InitEditorSettings();
    InitShortcuts();
    Load();
}

void Settings::InitEditorSettings() { InitEditorSettings(EditorSettingsKinds()); }

void Settings::InitEditorSettings(std::span<const EditorSettingsKind> kinds) { Registry().Build(kinds); }

const EditorSettingsRegistry& Settings::EditorSettings() { return Registry(); }

CustomEditorSettings& Settings::GetCustomEditorSettings(std::type_index type)
{
    CustomEditorSettings* settings = Registry().Find(type);
    if (settings == nullptr)
        throw std::out_of_range("No editor settings registered for " + Demangled(type.name()));
    return *settings;
}

std::string Settings::GetConfigFileName() { return (fs::path(Platform::SettingsDirectory()) / "OstraStudio.ini").string(); }

std::string Settings::GetAutoSaveFilePath() { return (fs::path(Platform::SettingsDirectory()) / "AutoSaves").string(); }

std::string Settings::LoadLanguageCodeOnly() { return LoadLanguageCodeOnly(GetConfigFileName()); }

std::string Settings::LoadLanguageCodeOnly(const std::string& path)
{
    // Reads the one entry into a local IniFile and leaves the static members alone, so it can run
    // before Initialize. The code comes back as stored, without the check ValidateLoaded makes.
    IniFile ini;
    ini.Load(path, false);
    return ini.GetString("General", "Language", "");
}

void Settings::Load() { LoadFrom(GetConfigFileName()); }

void Settings::LoadFrom(const std::string& path)
{
    IniFile ini;
    ini.Load(path, false); // a missing file leaves every default
    // Goes first because later steps test the Version it sets.
    ReadGeneral(ini);
    ReadDisplayAndInput(ini);
    ReadFoldersAndLists(ini);
    ReadShortcuts(ini);
    ReadSoundFonts(ini);
    ValidateLoaded();
    ReadMobile(ini);
    for (const auto& entry : Registry().Entries())
        entry.second->Load(ini);
    // Set only after the steps above have used the file's own number.
    Version = SettingsVersion;
}

void Settings::ReadGeneral(const IniFile& ini)
{
    Version = ini.GetInt("General", "Version", 0);
    LanguageCode = ini.GetString("General", "Language", "");
    CheckUpdates = ini.GetBool("General", "CheckUpdates", true);
    ShowTutorial = ini.GetBool("General", "ShowTutorial", true);
    ClearUndoRedoOnSave = ini.GetBool("General", "ClearUndoRedoOnSave", true);
    RewindAfterPlay = ini.GetBool("General", "RewindAfterPlay", true);
    OpenLastProjectOnStart = ini.GetBool("General", "OpenLastProjectOnStart", true);
    AutoSaveCopy = ini.GetBool("General", "AutoSaveCopy", true);
    // The stored counter holds only while the file comes from the running version, which
    // BuildIniFile stores beside it.
    NewVersionCounter = ini.GetInt("General", "NewVersionCounter", 3);
    // A new version shows its notice a few times again.
    if (ini.GetString("General", "LastOstraStudioVersion", "0.0.0.0") != Platform::ApplicationVersion())
        NewVersionCounter = 3;
    // Depends on OpenLastProjectOnStart having been read above; with the option off a stored path
    // is dropped.
    LastProjectFileUri = OpenLastProjectOnStart ? ini.GetString("General", "LastProjectFile", "") : std::string();
}

void Settings::ReadDisplayAndInput(const IniFile& ini)
{
    // Version 1 had one scale for both kinds of screen.
    const bool oldScaling = Version < 2;
    // An old file with DpiScaling=150 fills both members with 150, and BuildIniFile then writes
    // them under separate keys. A file without a version counts as 0 and takes this path too.
    DpiScalingDesktop = ini.GetInt("UI", oldScaling ? "DpiScaling" : "DpiScalingDesktop", 0);
    DpiScalingMobile = ini.GetInt("UI", oldScaling ? "DpiScaling" : "DpiScalingMobile", 0);
    FollowPercent = ini.GetFloat("UI", "FollowPercent", 0.75f);
    OscilloscopeScale = ini.GetFloat("UI", "OscilloscopeScale", 2.0f);

    MouseWheelSpeed = IndexOrDefault(ini.GetInt("Input", "MouseWheelSpeed", 2), kMouseWheelSpeedCount, 2);
    TrackPadControls = ini.GetBool("Input", "TrackPadControls", false);
    ReverseTrackPadX = ini.GetBool("Input", "ReverseTrackPadX", false);
    ReverseTrackPadY = ini.GetBool("Input", "ReverseTrackPadY", false);
    TrackPadMoveSensitity = ini.GetFloat("Input", "TrackPadMoveSensitity", 10.0f);
    TrackPadZoomSensitity = ini.GetFloat("Input", "TrackPadZoomSensitity", 10.0f);

    AudioBufferSize = ini.GetInt("Audio", "AudioBufferSize", 30);
    ClipAudio = ini.GetBool("Audio", "ClipAudio", true);
    MidiDevice = ini.GetString("MIDI", "Device", "");
}

void Settings::ReadFoldersAndLists(const IniFile& ini)
{
    LastFileFolder = ini.GetString("Folders", "LastFileFolder", "");
    LastInstrumentFolder = ini.GetString("Folders", "LastInstrumentFolder", "");
    LastSampleFolder = ini.GetString("Folders", "LastSampleFolder", "");
    LastExportFolder = ini.GetString("Folders", "LastExportFolder", "");
    LastSoundFontFolder = ini.GetString("Folders", "LastSoundFontFolder", "");

    RecentFilesUris.clear();
    // Version is 0 when the file has no version entry, and then no recent files are taken over.
    if (Version > 0) {
        for (int i = 0; i < NumRecentFiles; ++i) {
            const std::string path = ini.GetString("RecentFiles", "RecentFileUri" + std::to_string(i), "");
            // Files that are gone are dropped and the rest close up: without entry 1, entry 2
            // becomes the second item.
            if (FileExists(path))
                RecentFilesUris.push_back(path);
        }
    }
}

void Settings::ReadShortcuts(const IniFile& ini)
{
    std::string storage;
    for (Shortcut* shortcut : AllShortcuts) {
        // A key name that is not a key keeps the built-in binding.
        for (int index = 0; index < 2; ++index) {
            // Index 0 is the main binding and index 1 the alternative, stored under the same name
            // with "_Alt" added. An absent entry is passed on as nullopt, not as empty text.
            const std::string key = shortcut->ConfigName + (index == 0 ? "" : "_Alt");
            const std::optional<std::string_view> text = TryGet(ini, "Keys", key, storage);
            if (!shortcut->FromConfigString(text, index))
                Log::LogMessage(LogSeverity::Warning, "Unknown key in [Keys] " + key + "=" + std::string(*text) +
                                                          "; the default binding is kept.");
        }
    }
}

void Settings::ReadSoundFonts(const IniFile& ini)
{
    SoundFontPaths.clear();
    for (int i = 0;; ++i) {
        // The list ends at the first absent or empty entry, so Path0 and Path2 without Path1 load
        // Path0 alone. Folders are not checked for existence here, and a repeated one keeps its
        // first place.
        const std::string path = ini.GetString("SoundFonts", "Path" + std::to_string(i), "");
        if (path.empty())
            break;
        if (std::find(SoundFontPaths.begin(), SoundFontPaths.end(), path) == SoundFontPaths.end())
            SoundFontPaths.push_back(path);
    }
}

void Settings::ValidateLoaded()
{
    if (std::find(std::begin(kAllowedDpiScalings), std::end(kAllowedDpiScalings), DpiScalingDesktop) ==
        std::end(kAllowedDpiScalings))
        DpiScalingDesktop = 0;
    // These three have no folder to fall back on, unlike the two at the end.
    for (std::string* folder : {&LastSampleFolder, &LastExportFolder, &LastSoundFontFolder})
        if (!FolderExists(*folder))
            folder->clear();
    // A negative index means the language is unknown; the code is then empty, as if the file had
    // no such entry.
    if (Localization::GetIndexForLanguageCode(LanguageCode) < 0)
        LanguageCode.clear();
    // A vanished folder gives way to the demo folder, or to an empty string when that is absent
    // too.
    if (!FolderExists(LastFileFolder))
        LastFileFolder = BesideExecutable("Demo Songs");
    if (!FolderExists(LastInstrumentFolder))
        LastInstrumentFolder = BesideExecutable("Demo Instruments");
}

void Settings::ReadMobile(const IniFile& ini)
{
    AllowVibration = ini.GetBool("Mobile", "AllowVibration", true);
    MobilePianoHeight = ini.GetInt("Mobile", "MobilePianoHeight", 25);
    ToolbarPosition = IndexOrDefault(ini.GetInt("Mobile", "ToolbarPosition", 2), kMobileToolbarPositionCount, 2);
    std::string root;
    AndroidStorageRoot = ini.TryGetString("Mobile", "AndroidStorageRoot", root) ? std::optional(root) : std::nullopt;
}

IniFile Settings::BuildIniFile()
{
    // Starting from an empty IniFile means that entries from an older, longer list are not carried
    // into it. Each key here must match the one its Read step asks for, or the option returns to
    // its default on the next load.
    IniFile ini;
    ini.SetInt("General", "Version", SettingsVersion);
    ini.SetString("General", "Language", LanguageCode);
    ini.SetBool("General", "CheckUpdates", CheckUpdates);
    ini.SetBool("General", "ShowTutorial", ShowTutorial);
    ini.SetBool("General", "ClearUndoRedoOnSave", ClearUndoRedoOnSave);
    ini.SetBool("General", "RewindAfterPlay", RewindAfterPlay);
    ini.SetBool("General", "OpenLastProjectOnStart", OpenLastProjectOnStart);
    // With the option off the path stays in memory, but the file gets an empty one.
    ini.SetString("General", "LastProjectFile", OpenLastProjectOnStart ? LastProjectFileUri : std::string());
    ini.SetInt("General", "NewVersionCounter", NewVersionCounter);
    ini.SetBool("General", "AutoSaveCopy", AutoSaveCopy);
    ini.SetString("General", "LastOstraStudioVersion", Platform::ApplicationVersion());

    ini.SetInt("UI", "DpiScalingDesktop", DpiScalingDesktop);
    ini.SetInt("UI", "DpiScalingMobile", DpiScalingMobile);
    ini.SetFloat("UI", "FollowPercent", FollowPercent);
    ini.SetFloat("UI", "OscilloscopeScale", OscilloscopeScale);

    ini.SetInt("Input", "MouseWheelSpeed", MouseWheelSpeed);
    ini.SetBool("Input", "TrackPadControls", TrackPadControls);
    ini.SetFloat("Input", "TrackPadMoveSensitity", TrackPadMoveSensitity);
    ini.SetFloat("Input", "TrackPadZoomSensitity", TrackPadZoomSensitity);
    ini.SetBool("Input", "ReverseTrackPadX", ReverseTrackPadX);
    ini.SetBool("Input", "ReverseTrackPadY", ReverseTrackPadY);

    ini.SetInt("Audio", "AudioBufferSize", AudioBufferSize);
    ini.SetBool("Audio", "ClipAudio", ClipAudio);
    ini.SetString("MIDI", "Device", MidiDevice);

    ini.SetString("Folders", "LastFileFolder", LastFileFolder);
    ini.SetString("Folders", "LastInstrumentFolder", LastInstrumentFolder);
    ini.SetString("Folders", "LastSampleFolder", LastSampleFolder);
    ini.SetString("Folders", "LastExportFolder", LastExportFolder);
    ini.SetString("Folders", "LastSoundFontFolder", LastSoundFontFolder);

    for (size_t i = 0; i < RecentFilesUris.size(); ++i)
        ini.SetString("RecentFiles", "RecentFileUri" + std::to_string(i), RecentFilesUris[i]);
    for (const Shortcut* shortcut : AllShortcuts) {
        ini.SetString("Keys", shortcut->ConfigName, shortcut->ToConfigString(0));
        ini.SetString("Keys", shortcut->ConfigName + "_Alt", shortcut->ToConfigString(1));
    }
    // Consecutive numbers from 0 matter here, as ReadSoundFonts stops at the first gap.
    for (size_t i = 0; i < SoundFontPaths.size(); ++i)
        ini.SetString("SoundFonts", "Path" + std::to_string(i), SoundFontPaths[i]);

    ini.SetBool("Mobile", "AllowVibration", AllowVibration);
    ini.SetInt("Mobile", "MobilePianoHeight", MobilePianoHeight);
    ini.SetInt("Mobile", "ToolbarPosition", ToolbarPosition);
    ini.SetString("Mobile", "AndroidStorageRoot", AndroidStorageRoot.value_or(""));

    // Without a preceding InitEditorSettings the registry is empty and no editor entries are
    // written.
    for (const auto& entry : Registry().Entries())
        entry.second->Save(ini);
    return ini;
}

void Settings::Save()
{
    // A command-line run does not write the user's settings file; SaveTo has no such check.
    if (Platform::IsCommandLine())
        return;
    SaveTo(GetConfigFileName());
}

void Settings::SaveTo(const std::string& path)
{
    const IniFile ini = BuildIniFile();
    std::error_code ignored;
    const fs::path folder = fs::path(path).parent_path();
    // A bare file name has no parent folder, so there is nothing to create. A failure to create
    // the folder is ignored here, and Save is tried regardless.
    if (!folder.empty())
        fs::create_directories(folder, ignored);
    ini.Save(path);
}

void Settings::AddRecentFile(const std::string& path)
{
    // Removing the path first moves a known file to the front instead of listing it twice: adding
    // c to a, b, c gives c, a, b. An eleventh entry pushes out the last one.
    std::erase(RecentFilesUris, path);
    RecentFilesUris.insert(RecentFilesUris.begin(), path);
    if (RecentFilesUris.size() > static_cast<size_t>(NumRecentFiles))
        RecentFilesUris.resize(static_cast<size_t>(NumRecentFiles));
}

void Settings::AddSoundFontUri(const std::string& path)
{
    // The folder is remembered, not the file: "/sf/piano.sf2" adds "/sf". Saving happens even when
    // the folder was already listed.
    const std::string folder = fs::path(path).parent_path().string();
    if (!folder.empty() && std::find(SoundFontPaths.begin(), SoundFontPaths.end(), folder) == SoundFontPaths.end())
        SoundFontPaths.push_back(folder);
    Save();
}

// The index is passed on as it stands; its range is checked on loading, so code that sets it has
// to stay within the table.
float Settings::MouseWheelSpeedFactor() { return MouseWheelZoomSpeed::Factor(MouseWheelSpeed); }

// The zoom ratio of one wheel step: two raised to the step's exponent.
float Settings::MouseWheelSpeedFactorLog2() { return MouseWheelZoomSpeed::FactorLog2(MouseWheelSpeed); }

} // namespace ostra
