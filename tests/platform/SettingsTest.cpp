/*
 * Checks that the program's settings are written, read back, migrated and corrected as intended.
 * Settings keeps its values in static members shared by the whole process, so the fixture resets
 * them before each test and sends the data folder elsewhere. Most tests write an ini file or set
 * fields, call SaveTo or LoadFrom on it, and compare fields or text. The rest cover the shortcut
 * table, the recent file and sound font lists, and the registry that holds one settings object per
 * editor.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/IniFile.h"
#include "platform/Platform.h"
#include "platform/editorsettings/OstraContainerSettings.h"
#include "platform/editorsettings/PianoRollSettings.h"
#include "platform/editorsettings/SequencerSettings.h"
#include "platform/localization/Localization.h"
#include "platform/settings/Settings.h"

namespace ostra {
namespace {
namespace fs = std::filesystem;

// Every test starts from the built-in defaults, with the settings folder
// redirected to a temporary one.
class SettingsTest : public ::testing::Test {
protected:
    // The order counts. The data folder is redirected before the settings are touched, and the
    // editor registry and shortcut table are set up before LoadFrom fills them.
    void SetUp() override
    {
        // The process id keeps test programs running side by side apart. Tests within one process
        // share the name, which is why leftovers are removed first.
        folder = fs::temp_directory_path() / ("ostra-settings-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        const char* previous = std::getenv("XDG_DATA_HOME");
        // Copied into a string, because the setenv below may invalidate the pointer getenv
        // returned.
        previousDataHome = previous ? std::optional<std::string>(previous) : std::nullopt;
        ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
        Localization::InitializeWith(std::string(OSTRA_SOURCE_DIR) + "/Localization", "ENG", "");
        Settings::InitEditorSettings();
        Settings::InitShortcuts();
        // This file does not exist. Loading it puts the plain fields back to their defaults, which
        // clears what an earlier test left in the static members.
        Settings::LoadFrom((folder / "none.ini").string());
        path = (folder / "OstraStudio.ini").string();
    }
    void TearDown() override
    {
        // An empty optional means the variable was not set at all, so it is removed and not set to
        // empty text.
        if (previousDataHome)
            ::setenv("XDG_DATA_HOME", previousDataHome->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        fs::remove_all(folder);
    }

    // The temporary stream closes at the end of the statement, so the file is complete when
    // LoadFrom opens it.
    void WriteSettings(const std::string& text) { std::ofstream(path) << text; }

    std::string ReadSettings() const
    {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Gives back a path that really exists, which recent files need in order to survive loading.
    std::string TouchFile(const std::string& name) const
    {
        const fs::path file = folder / name;
        std::ofstream(file) << "x";
        return file.string();
    }

    fs::path folder;
    std::string path;
    std::optional<std::string> previousDataHome;
};

TEST_F(SettingsTest, FirstSaveWritesTheDefaultsInOrder)
{
    Settings::SaveTo(path);
    IniFile ini;
    ASSERT_TRUE(ini.Load(path, false));
    // The general sections come first and the ten editor sections follow, sorted by name.
    // RecentFiles and SoundFonts are missing because both lists are empty by default.
    EXPECT_EQ(ini.SectionNames(),
              (std::vector<std::string>{"General", "UI", "Input", "Audio", "MIDI", "Folders", "Keys", "Mobile",
                                        "AdsrEnvelopEditor", "AutomationEditor", "CurveEnvelopEditor",
                                        "OstraContainer", "PianoRoll", "SampleEditor", "SampleMapEditor",
                                        "SequenceEnvelopEditor", "Sequencer", "WaveTableSetEditor"}));
    const std::string text = ReadSettings();
    // Lines end in carriage return and line feed. A binding without a key is written as Unknown
    // and not left empty, because an empty value has its own meaning when read.
    for (const char* line : {"Version=2\r\n", "AudioBufferSize=30\r\n", "FollowPercent=0.75\r\n",
                             "OscilloscopeScale=2\r\n", "MouseWheelSpeed=2\r\n", "CheckUpdates=True\r\n",
                             "FileSaveAs=Ctrl+Shift+S\r\n", "Undo=Ctrl+Z\r\n", "Undo_Alt=Unknown\r\n",
                             "Redo_Alt=Ctrl+Shift+Z\r\n", "Qwerty32=Unknown\r\n", "Qwerty32_Alt=Unknown\r\n",
                             "Qwerty12_Alt=Comma\r\n", "Channel24=F24\r\n", "PlayFromStart=Shift+Space\r\n",
                             "Grid16Beat=Alt+D6\r\n", "VerticalSplitterPos=-1\r\n", "SnapGrid=4\r\n",
                             "ToolbarPosition=2\r\n", "AndroidStorageRoot=\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    EXPECT_EQ(ini.GetString("General", "LastOstraStudioVersion", ""), Platform::ApplicationVersion());
}

TEST_F(SettingsTest, KeysHoldBothBindingsOfEveryShortcutSortedByName)
{
    // Each shortcut writes two keys, its name and the name with _Alt, so 89 shortcuts fill 178
    // lines in the section.
    ASSERT_EQ(Settings::AllShortcuts.size(), 89u);
    Settings::SaveTo(path);
    IniFile ini;
    ini.Load(path, false);
    const IniSection* keys = ini.GetSectionContent("Keys");
    ASSERT_NE(keys, nullptr);
    std::vector<std::string> names;
    // Keeps the main keys in file order. The partner of each is then looked up by name.
    for (const auto& [key, value] : *keys)
        if (!key.ends_with("_Alt"))
            names.push_back(key);
    ASSERT_EQ(names.size(), 89u);
    for (const std::string& name : names)
        EXPECT_TRUE(ini.HasKey("Keys", name + "_Alt")) << name;
    EXPECT_EQ(names.front(), "Channel01");
    EXPECT_EQ(names.back(), "Undo");
    auto position = [&](const char* name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
    // These pairs fix the details of the sorting: a name comes before a longer one that starts
    // with it, digits come before letters, and Seek comes before Select because e precedes l.
    EXPECT_LT(position("FileSave"), position("FileSaveAs"));
    EXPECT_LT(position("Qwerty35"), position("QwertyOctaveDown"));
    EXPECT_LT(position("Play"), position("PlayFromStart"));
    EXPECT_LT(position("SeekStart"), position("SelectAll"));
}

TEST_F(SettingsTest, ShortcutTableHasTheBuiltInBindings)
{
    // Index 0 is the main binding and index 1 the alternate one.
    EXPECT_EQ(Settings::RedoShortcut->ToConfigString(0), "Ctrl+Y");
    EXPECT_FALSE(Settings::SlideNoteShortcut->AllowModifiers);
    EXPECT_FALSE(Settings::AttackShortcut->AllowModifiers);
    EXPECT_TRUE(Settings::DeleteShortcut->AllowModifiers);
    EXPECT_EQ(Settings::SnapGrid12Shortcut->DisplayName, "Snap Grid 1/2 Beat");
    EXPECT_EQ(Settings::QwertyNoteShortcuts[1]->DisplayName, "QWERTY Note C#0");
    // Note shortcuts are numbered from 0 in both the array and the ini name, so element 35 is
    // Qwerty35.
    EXPECT_EQ(Settings::QwertyNoteShortcuts[35]->ConfigName, "Qwerty35");
    // D2 is the name of a key here, not of a note.
    EXPECT_EQ(Settings::QwertyNoteShortcuts[13]->ToConfigString(0), "D2");
    // Channels are counted from 1 in names but from 0 in the array: element 0 is Channel 1, and
    // element 23 is Channel24 with F24.
    EXPECT_EQ(Settings::ActiveChannelShortcuts[0]->DisplayName, "Set Active Channel 1");
    EXPECT_EQ(Settings::ActiveChannelShortcuts[23]->ToConfigString(0), "F24");
    // This pointer stays null after InitShortcuts, so code that uses it has to check first.
    EXPECT_EQ(Settings::PlayFromPatternShortcut, nullptr);
    ASSERT_EQ(Settings::DefaultShortcuts.size(), 89u);
    // The defaults are separate objects from the live shortcuts. Rebinding a live one therefore
    // leaves its default intact.
    EXPECT_NE(Settings::DefaultShortcuts[0].get(), Settings::AllShortcuts[0]);
}

TEST_F(SettingsTest, ReadingBackGivesTheSameValues)
{
    // A real file is needed, because loading drops recent files that no longer exist.
    const std::string recent = TouchFile("song.osp");
    Settings::LanguageCode = "FRA";
    Settings::CheckUpdates = false;
    Settings::DpiScalingDesktop = 150;
    Settings::FollowPercent = 0.6f;
    Settings::MouseWheelSpeed = 4;
    Settings::AudioBufferSize = 45;
    Settings::MidiDevice = "Keyboard 1";
    Settings::LastSampleFolder = folder.string();
    Settings::LastProjectFileUri = recent;
    Settings::AddRecentFile(recent);
    Settings::SoundFontPaths = {"/sf/a", "/sf/b"};
    Settings::ToolbarPosition = 0;
    Settings::AndroidStorageRoot = "/storage";
    // Sets the alternate binding, which is unbound by default, and leaves Ctrl+Z in place.
    Settings::UndoShortcut->FromConfigString(std::string_view("Alt+U"), 1);
    Settings::GetCustomEditorSettings<PianoRollSettings>().SnapGrid = 7;
    Settings::GetCustomEditorSettings<OstraContainerSettings>().HorizontalSplitterPos = 321;
    Settings::SaveTo(path);

    // Puts shortcuts and editor values back to their defaults first. Alt+U, 7 and 321 can then
    // come from nowhere but the file.
    Settings::InitShortcuts();
    Settings::InitEditorSettings();
    Settings::LoadFrom(path);
    EXPECT_EQ(Settings::LanguageCode, "FRA");
    EXPECT_FALSE(Settings::CheckUpdates);
    EXPECT_EQ(Settings::DpiScalingDesktop, 150);
    EXPECT_FLOAT_EQ(Settings::FollowPercent, 0.6f);
    EXPECT_EQ(Settings::MouseWheelSpeed, 4);
    EXPECT_EQ(Settings::AudioBufferSize, 45);
    EXPECT_EQ(Settings::MidiDevice, "Keyboard 1");
    EXPECT_EQ(Settings::LastSampleFolder, folder.string());
    EXPECT_EQ(Settings::LastProjectFileUri, recent);
    EXPECT_EQ(Settings::RecentFilesUris, std::vector<std::string>{recent});
    EXPECT_EQ(Settings::SoundFontPaths, (std::vector<std::string>{"/sf/a", "/sf/b"}));
    EXPECT_EQ(Settings::ToolbarPosition, 0);
    EXPECT_EQ(Settings::AndroidStorageRoot, "/storage");
    EXPECT_EQ(Settings::UndoShortcut->ToConfigString(1), "Alt+U");
    EXPECT_EQ(Settings::GetCustomEditorSettings<PianoRollSettings>().SnapGrid, 7);
    EXPECT_EQ(Settings::GetCustomEditorSettings<OstraContainerSettings>().HorizontalSplitterPos, 321);
    EXPECT_EQ(Settings::Version, 2);
    // InitShortcuts has run twice by now, in SetUp and above. The count shows that it replaces the
    // table and does not add to it.
    EXPECT_EQ(Settings::DefaultShortcuts.size(), 89u);
}

TEST_F(SettingsTest, VersionOneScalingMigratesToBothFields)
{
    // Version 1 had a single scaling value. It is copied to the desktop and the mobile field, and
    // the next save writes the two new keys without the old one.
    WriteSettings("[General]\r\nVersion=1\r\n[UI]\r\nDpiScaling=150\r\n");
    Settings::LoadFrom(path);
    EXPECT_EQ(Settings::DpiScalingDesktop, 150);
    EXPECT_EQ(Settings::DpiScalingMobile, 150);
    Settings::SaveTo(path);
    const std::string text = ReadSettings();
    EXPECT_NE(text.find("DpiScalingDesktop=150\r\n"), std::string::npos);
    EXPECT_NE(text.find("DpiScalingMobile=150\r\n"), std::string::npos);
    // The equals sign matters: "DpiScaling=" is not part of "DpiScalingDesktop=", so this search
    // can find just the old key.
    EXPECT_EQ(text.find("DpiScaling="), std::string::npos);
}

TEST_F(SettingsTest, LoadRulesCheckEveryValue)
{
    const std::string existing = TouchFile("a.osp");
    // Nearly every entry here breaks a rule on purpose, so that one load shows how each kind of
    // wrong value is treated. Plain line feeds are used, while the migration test has carriage
    // returns too: the reader takes both.
    WriteSettings("[General]\nVersion=2\nLanguage=xyz\nOpenLastProjectOnStart=False\nLastProjectFile=/p.osp\n"
                  "[UI]\nDpiScalingDesktop=130\n"
                  "[Input]\nMouseWheelSpeed=9\n"
                  "[Folders]\nLastExportFolder=/no/such/folder\nLastFileFolder=/no/such/folder\n"
                  "[RecentFiles]\nRecentFileUri0=/no/such.osp\nRecentFileUri1=" + existing + "\n"
                  "[Keys]\nRedo=\nUndo=Ctrl+NoSuchKey\nCopy=Alt+C\n"
                  "[SoundFonts]\nPath0=/sf/a\nPath1=/sf/a\nPath2=/sf/b\nPath4=/sf/c\n"
                  "[Mobile]\nToolbarPosition=-1\n"
                  "[PianoRoll]\nSnapGrid=12\nNoteCreateMode=-3\n");
    Settings::LoadFrom(path);
    // An unknown language code is dropped, which leaves the code empty.
    EXPECT_EQ(Settings::LanguageCode, "");
    EXPECT_EQ(Settings::LastProjectFileUri, "") << "only read when the last project reopens";
    // 130 is not an accepted scaling, so the value becomes 0. It is not rounded to an accepted one
    // such as 150.
    EXPECT_EQ(Settings::DpiScalingDesktop, 0);
    // A wheel speed of 9 is out of range and falls back to the default 2.
    EXPECT_EQ(Settings::MouseWheelSpeed, 2);
    EXPECT_EQ(Settings::LastExportFolder, "");
    EXPECT_EQ(Settings::LastFileFolder, "") << "no demo songs beside the test program";
    EXPECT_EQ(Settings::RecentFilesUris, std::vector<std::string>{existing});
    // An empty value removes the main binding on purpose. The alternate key is absent from the
    // file, so it keeps its default.
    EXPECT_FALSE(Settings::RedoShortcut->IsBound(0));
    EXPECT_EQ(Settings::RedoShortcut->ToConfigString(1), "Ctrl+Shift+Z");
    // A key name that cannot be read leaves the default binding, in contrast to the empty value
    // above.
    EXPECT_EQ(Settings::UndoShortcut->ToConfigString(0), "Ctrl+Z");
    EXPECT_EQ(Settings::CopyShortcut->ToConfigString(0), "Alt+C");
    // Path1 repeats Path0 and is skipped. Numbering must have no gaps: Path3 is missing, so
    // reading ends there and Path4 is not reached.
    EXPECT_EQ(Settings::SoundFontPaths, (std::vector<std::string>{"/sf/a", "/sf/b"}));
    EXPECT_EQ(Settings::ToolbarPosition, 2);
    // Snap grid 12 becomes 8, not the default 4, so here the value is limited to its range and not
    // replaced by the default as the wheel speed is.
    EXPECT_EQ(Settings::GetCustomEditorSettings<PianoRollSettings>().SnapGrid, 8);
    EXPECT_EQ(Settings::GetCustomEditorSettings<PianoRollSettings>().NoteCreateMode, 0);
}

TEST_F(SettingsTest, LanguageAndVersionZero)
{
    const std::string existing = TouchFile("b.osp");
    // Without a Version key the file counts as version 0. Its recent list is ignored even though
    // the file it names exists, but the language is still taken over.
    WriteSettings("[General]\nLanguage=fra\n[RecentFiles]\nRecentFileUri0=" + existing + "\n");
    Settings::LoadFrom(path);
    EXPECT_EQ(Settings::LanguageCode, "fra");
    EXPECT_TRUE(Settings::RecentFilesUris.empty()) << "version 0 files have no usable recent list";
    // Reads the language from the file without going through a full load. A missing file gives
    // empty text and no error.
    EXPECT_EQ(Settings::LoadLanguageCodeOnly(path), "fra");
    EXPECT_EQ(Settings::LoadLanguageCodeOnly((folder / "missing.ini").string()), "");
}

TEST_F(SettingsTest, NewVersionResetsTheNoticeCounter)
{
    // The stored version differs from the running one, so the counter goes from 1 back to 3. With
    // the running version stored, as in the second half, the 1 is kept.
    WriteSettings("[General]\nNewVersionCounter=1\nLastOstraStudioVersion=0.9.0.0\n");
    Settings::LoadFrom(path);
    EXPECT_EQ(Settings::NewVersionCounter, 3);
    WriteSettings("[General]\nNewVersionCounter=1\nLastOstraStudioVersion=" + Platform::ApplicationVersion() + "\n");
    Settings::LoadFrom(path);
    EXPECT_EQ(Settings::NewVersionCounter, 1);
}

TEST_F(SettingsTest, RecentFilesKeepTenNewestFirst)
{
    // Eleven files go into a list of ten, so /songs/0.osp drops off the end. None of these paths
    // exist: adding does not check for that, while loading does.
    for (int i = 0; i < 11; ++i)
        Settings::AddRecentFile("/songs/" + std::to_string(i) + ".osp");
    ASSERT_EQ(Settings::RecentFilesUris.size(), 10u);
    EXPECT_EQ(Settings::RecentFilesUris.front(), "/songs/10.osp");
    EXPECT_EQ(Settings::RecentFilesUris.back(), "/songs/1.osp");
    // Adding a listed file again moves it to the front and does not store it twice, so the length
    // stays at ten.
    Settings::AddRecentFile("/songs/5.osp");
    EXPECT_EQ(Settings::RecentFilesUris.size(), 10u);
    EXPECT_EQ(Settings::RecentFilesUris.front(), "/songs/5.osp");
    EXPECT_EQ(std::count(Settings::RecentFilesUris.begin(), Settings::RecentFilesUris.end(), "/songs/5.osp"), 1);
}

TEST_F(SettingsTest, SettingsLiveInTheSettingsFolder)
{
    // The program's own file lies in the OstraStudio subfolder, apart from the path member that
    // the other tests save to and load from.
    EXPECT_EQ(Settings::GetConfigFileName(), (folder / "OstraStudio" / "OstraStudio.ini").string());
    EXPECT_EQ(Settings::GetAutoSaveFilePath(), (folder / "OstraStudio" / "AutoSaves").string());
    // The folder of the chosen file is stored, not the file. The second bank lies in the same
    // folder and so adds nothing.
    Settings::AddSoundFontUri("/banks/gm/FluidR3.sf2");
    Settings::AddSoundFontUri("/banks/gm/Other.sf2");
    EXPECT_EQ(Settings::SoundFontPaths, std::vector<std::string>{"/banks/gm"});
    // Adding a folder saves, except in command-line mode, which never writes
    // the settings (the mode depends on whether an earlier test started the desktop).
    IniFile ini;
    if (Platform::IsCommandLine()) {
        EXPECT_FALSE(fs::exists(Settings::GetConfigFileName()));
    } else {
        ASSERT_TRUE(ini.Load(Settings::GetConfigFileName(), false));
        EXPECT_EQ(ini.GetString("SoundFonts", "Path0", ""), "/banks/gm");
    }
}

TEST_F(SettingsTest, EditorSettingsRegistryFailsLoudly)
{
    EXPECT_EQ(Settings::EditorSettings().Entries().size(), 10u);
    EXPECT_FALSE(Settings::GetCustomEditorSettings<SequencerSettings>().FollowMode);
    // Fulfils the interface but is not in the list of kinds. Asking for it throws and does not
    // create an entry on the fly.
    struct Unregistered : CustomEditorSettings {
        void Load(const IniFile&) override {}
        void Save(IniFile&) const override {}
    };
    EXPECT_THROW(Settings::GetCustomEditorSettings<Unregistered>(), std::out_of_range);

    // The list handed to InitEditorSettings must hold each known kind exactly once. A repeated
    // first entry is refused here, and the same entry left out is refused below.
    std::vector<EditorSettingsKind> twice(EditorSettingsKinds().begin(), EditorSettingsKinds().end());
    twice.push_back(twice.front());
    EXPECT_THROW(Settings::InitEditorSettings(twice), std::logic_error);
    std::vector<EditorSettingsKind> missing(EditorSettingsKinds().begin() + 1, EditorSettingsKinds().end());
    EXPECT_THROW(Settings::InitEditorSettings(missing), std::logic_error);
    // Sets up the complete registry again after the two refused attempts.
    Settings::InitEditorSettings();
}

TEST_F(SettingsTest, EditorSectionsHoldTheirKeysAndDefaults)
{
    // Filled in memory by each editor's Save, so no file is involved and the sections contain
    // nothing but editor keys.
    IniFile ini;
    for (const auto& entry : Settings::EditorSettings().Entries())
        entry.second->Save(ini);
    // Keeps the stored order, so the comparisons below cover the order of the keys as well as
    // their values. An absent section gives an empty list, which then fails the comparison.
    auto keysOf = [&](const std::string& section) {
        std::vector<std::string> pairs;
        if (const IniSection* content = ini.GetSectionContent(section))
            for (const auto& [key, value] : *content)
                pairs.push_back(key + "=" + value);
        return pairs;
    };
    using Pairs = std::vector<std::string>;
    EXPECT_EQ(keysOf("OstraContainer"), (Pairs{"VerticalSplitterPos=-1", "HorizontalSplitterPos=-1"}));
    EXPECT_EQ(keysOf("Sequencer"), (Pairs{"FollowMode=False", "ShowMixerView=False"}));
    // Names such as SnapGrid and FollowMode appear in several editors' sections. The section keeps
    // them apart, so each editor has its own value.
    EXPECT_EQ(keysOf("PianoRoll"),
              (Pairs{"ToolSnapExpanded=True", "ToolEditExpanded=True", "ToolParamExpanded=True",
                     "ToolViewExpanded=True", "SnapGrid=4", "SnapTickEnabled=True", "SnapParamValueEnabled=True",
                     "NoteCreateMode=0", "FollowMode=False"}));
    EXPECT_EQ(keysOf("AdsrEnvelopEditor"), (Pairs{"ToolShapeExpanded=True", "ToolAdsrExpanded=True",
                                                  "ToolSnapExpanded=True", "ToolDynamicsExpanded=True", "SnapY=False"}));
    EXPECT_EQ(keysOf("AutomationEditor"),
              (Pairs{"ToolShapeExpanded=True", "ToolSnapExpanded=True", "ToolViewExpanded=True", "SnapGrid=4",
                     "SnapTickEnabled=True", "SnapParamValueEnabled=True", "FollowMode=False"}));
    EXPECT_EQ(keysOf("CurveEnvelopEditor"),
              (Pairs{"ToolShapeExpanded=True", "ToolSnapExpanded=True", "ToolTimeExpanded=True",
                     "ToolPaintExpanded=True", "ToolDynamicsExpanded=True", "SnapX=False", "SnapY=False"}));
    EXPECT_EQ(keysOf("SampleEditor"),
              (Pairs{"ToolSampleExpanded=True", "ToolSourceExpanded=True", "ToolTargetExpanded=True"}));
    EXPECT_EQ(keysOf("SampleMapEditor"), (Pairs{"ToolSampleExpanded=True", "ToolEntryExpanded=True"}));
    EXPECT_EQ(keysOf("SequenceEnvelopEditor"),
              (Pairs{"ToolShapeExpanded=True", "ToolSnapExpanded=True", "ToolTimeExpanded=True",
                     "ToolPaintExpanded=True", "ToolDynamicsExpanded=True", "ToolDisplayExpanded=True",
                     "SnapY=False"}));
    EXPECT_EQ(keysOf("WaveTableSetEditor"), (Pairs{"ToolSetExpanded=True", "ToolPaintExpanded=True",
                                                   "ToolTable0Expanded=True", "ToolTable0ResampleExpanded=True"}));
}

TEST_F(SettingsTest, ShortcutChangesAreAnnounced)
{
    int calls = 0;
    // The event is static and outlives this test, while the handler refers to the local counter.
    // It has to be removed by its token before the function ends, and the second notification
    // shows that it is gone.
    const auto token = Settings::KeyboardShortcutsChanged.Add([&] { ++calls; });
    Settings::NotifyKeyboardShortcutsChanged();
    Settings::KeyboardShortcutsChanged.Remove(token);
    Settings::NotifyKeyboardShortcutsChanged();
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace ostra
