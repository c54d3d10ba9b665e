// The bank cache: the built-in bank, banks found by file name, missing
// banks, the sweep of unreferenced presets and presets that voices hold.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/settings/Settings.h"
#include "soundfont/SoundFontManager.h"
#include "soundfont/SoundFontPreset.h"
#include "soundfont/SoundFontTestBank.h"

namespace ostra::test {
namespace {

namespace fs = std::filesystem;

// The manager and the folder list in Settings are shared by the whole process, so each test starts
// with both emptied and puts the folder list back afterwards.
class SoundFontManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs running at the same time apart. Tests within one
        // process reuse the same folder, hence the removal first.
        root = fs::temp_directory_path() / ("ostra-sf-manager-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "settings");
        // Finding a bank saves the settings: keep them out of the user's.
        ::setenv("XDG_DATA_HOME", (root / "settings").c_str(), 1);
        savedFolders = Settings::SoundFontPaths;
        Settings::SoundFontPaths.clear();
        manager().Clear();
    }
    void TearDown() override
    {
        manager().Clear();
        Settings::SoundFontPaths = savedFolders;
        fs::remove_all(root);
    }
    static SoundFontManager& manager() { return SoundFontManager::Instance(); }
    // Creates the folder if needed and returns the full path of the bank, replacing a file of that
    // name.
    fs::path WriteBank(const fs::path& folder, const std::string& name, const TestBank& bank = TestBank::OneNote())
    {
        fs::create_directories(folder);
        const auto bytes = bank.Build();
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // bank is complete on disk before the path is returned.
        std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                             std::streamsize(bytes.size()));
        return folder / name;
    }

    fs::path root;
    std::vector<std::string> savedFolders;
};

TEST_F(SoundFontManagerTest, BuiltInBankNamesAreFixed)
{
    EXPECT_EQ(SoundFontManager::BuiltInSoundFontFilename, "!!!FluidR3Mono_GM!!!.sf3.xxx");
    // The uri ends in the filename above, while the resource name below lacks the exclamation
    // marks and the .xxx ending. A change to one of them does not carry over to the others by
    // itself.
    EXPECT_EQ(SoundFontManager::BuiltInSoundUri, "/OstraStudio/BuiltIn/!!!FluidR3Mono_GM!!!.sf3.xxx");
    EXPECT_EQ(SoundFontManager::BuiltInSoundFontResourceName, "OstraStudio.Resources.SoundFonts.FluidR3Mono_GM.sf3");
    EXPECT_EQ(SoundFontManager::BuiltInSoundFontDrumPresetName, "Standard 1");
    EXPECT_EQ(SoundFontManager::BuiltInSoundFontDisplayName, "FluidR3Mono_GM 2.315 (Built-in)");
}

TEST_F(SoundFontManagerTest, BuiltInBankListsItsGeneralMidiPresets)
{
    const std::string& uri = SoundFontManager::BuiltInSoundUri;
    const std::string& file = SoundFontManager::BuiltInSoundFontFilename;
    SoundFontAndPresets* font = manager().GetOrLoadFont(uri, file);
    ASSERT_NE(font, nullptr);
    ASSERT_NE(font->File, nullptr);
    const auto& names = font->File->PresetNames();
    const auto& pairs = font->File->PresetBankAndIndices();
    // SoundFontFuzzTest draws its first preset from the same count, so a different bank means
    // changing both.
    ASSERT_EQ(names.size(), 197u);
    EXPECT_TRUE(std::is_sorted(pairs.begin(), pairs.end()));
    EXPECT_EQ(names.front(), "Yamaha Grand Piano");
    EXPECT_EQ(manager().GetFirstPresetName(uri, file), "Yamaha Grand Piano");
    EXPECT_EQ(std::count(names.begin(), names.end(), ""), 0);
    // All 128 programs of bank 0 must be there, without gaps.
    for (int32_t program = 0; program < 128; ++program)
        EXPECT_TRUE(manager().GetPresetNameForBankAndIndex(uri, file, 0, program).has_value()) << program;
    // Starting from -1 shows that the call writes both values. The failed lookup below must write
    // them too: it sets both to 0 instead of leaving 128 and 1 from the lookup before.
    int32_t bank = -1, program = -1;
    ASSERT_TRUE(manager().GetBankAndIndexForPresetName(uri, file, "Standard 1", bank, program));
    EXPECT_EQ(bank, 128);
    EXPECT_EQ(program, 1);
    EXPECT_FALSE(manager().GetBankAndIndexForPresetName(uri, file, "No Such Preset", bank, program));
    EXPECT_EQ(bank, 0);
    EXPECT_EQ(program, 0);
}

TEST_F(SoundFontManagerTest, BankFoundByFileNameInAFolderKeepsTheProjectsUri)
{
    // The first folder holds only a bank of another name, so the search has to go on to the
    // second.
    WriteBank(root / "first", "other.sf2");
    WriteBank(root / "second", "piano.sf2");
    Settings::SoundFontPaths = {(root / "first").string(), (root / "second").string()};
    // No bank is written at this path, so only the file name can lead to one.
    const std::string projectUri = "/home/someone-else/fonts/piano.sf2";
    bool fontLoaded = false;
    auto preset = manager().GetOrLoadPreset(projectUri, "piano.sf2", "Tone", fontLoaded);
    EXPECT_TRUE(fontLoaded);
    ASSERT_NE(preset, nullptr);
    EXPECT_EQ(preset->Name(), "Tone");
    SoundFontAndPresets* font = manager().GetOrLoadFont(projectUri, "piano.sf2");
    ASSERT_NE(font, nullptr);
    // The entry stays under the uri that was asked for, not the path where the bank was found;
    // that is how the second call reaches it.
    EXPECT_EQ(font->Uri, projectUri);
    // The folder that held the bank was already in the list and must not be added again.
    EXPECT_EQ(Settings::SoundFontPaths.size(), 2u);
}

TEST_F(SoundFontManagerTest, MissingBankIsRetriedOnlyFromElsewhereOrAfterClearing)
{
    const fs::path path = root / "late" / "late.sf2";
    // Starts as true so that the false expected below has to come from the call.
    bool fontLoaded = true;
    EXPECT_EQ(manager().GetOrLoadPreset(path.string(), "late.sf2", "Tone", fontLoaded), nullptr);
    EXPECT_FALSE(fontLoaded);
    // The file exists from here on, yet the same uri must still fail: the entry for the missing
    // bank answers without looking at the disk again.
    WriteBank(root / "late", "late.sf2");
    EXPECT_EQ(manager().GetOrLoadPreset(path.string(), "late.sf2", "Tone", fontLoaded), nullptr);
    EXPECT_FALSE(fontLoaded);
    // Missing banks are not listed.
    EXPECT_EQ(manager().GetLoadedSoundFontList(false).size(), 0u);
    // Forgets the missing entries, after which the same call finds the bank.
    manager().ClearMissingFonts();
    EXPECT_NE(manager().GetOrLoadPreset(path.string(), "late.sf2", "Tone", fontLoaded), nullptr);
    EXPECT_TRUE(fontLoaded);

    // A missing entry is tried again at once from another uri.
    const fs::path moved = WriteBank(root / "moved", "gone.sf2");
    // The folder "moved" is not among the search folders, so this first request cannot find the
    // bank by name and leaves a missing entry. The next one brings the uri of the real file and
    // succeeds without ClearMissingFonts().
    EXPECT_EQ(manager().GetOrLoadFont((root / "nowhere" / "gone.sf2").string(), "gone.sf2"), nullptr);
    EXPECT_NE(manager().GetOrLoadFont(moved.string(), "gone.sf2"), nullptr);
}

TEST_F(SoundFontManagerTest, BuiltInBankIsListedFirstAndOnce)
{
    const fs::path path = WriteBank(root / "fonts", "user.sf2");
    ASSERT_NE(manager().GetOrLoadFont(path.string(), "user.sf2"), nullptr);
    // With true the built-in bank is listed although nothing has loaded it yet. Loading it below
    // must not add a second line, and with false it is left out even then.
    auto list = manager().GetLoadedSoundFontList(true);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].Filename, SoundFontManager::BuiltInSoundFontFilename);
    EXPECT_EQ(list[0].DisplayName, SoundFontManager::BuiltInSoundFontDisplayName);
    EXPECT_EQ(list[1].Filename, "user.sf2");
    EXPECT_EQ(list[1].DisplayName, "user.sf2");
    manager().GetOrLoadFont(SoundFontManager::BuiltInSoundUri, SoundFontManager::BuiltInSoundFontFilename);
    list = manager().GetLoadedSoundFontList(true);
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(manager().GetLoadedSoundFontList(false).size(), 1u);
}

TEST_F(SoundFontManagerTest, UnknownPresetNameIsRememberedAsNone)
{
    const fs::path path = WriteBank(root / "fonts", "user.sf2");
    bool fontLoaded = false;
    EXPECT_EQ(manager().GetOrLoadPreset(path.string(), "user.sf2", "Missing", fontLoaded), nullptr);
    // The flag speaks of the bank and the null result of the preset, so a caller can tell a
    // missing bank from a missing name.
    EXPECT_TRUE(fontLoaded);
    SoundFontAndPresets* font = manager().GetOrLoadFont(path.string(), "user.sf2");
    // Asserted before at(), which throws for a name that has no entry.
    ASSERT_EQ(font->LoadedPresets.count("Missing"), 1u);
    EXPECT_EQ(font->LoadedPresets.at("Missing"), nullptr);
}

TEST_F(SoundFontManagerTest, SweepKeepsReferencedPresetsAndVoicesKeepDisposedOnesAlive)
{
    TestBank bank = TestBank::OneNote();
    // Uses the same zones as the first preset, but loading it gives it samples of its own, so one
    // can go while the other stays.
    bank.presets.push_back({"Second", 0, 1, bank.presets[0].zones});
    const fs::path path = WriteBank(root / "fonts", "user.sf2", bank);
    bool fontLoaded = false;
    auto kept = manager().GetOrLoadPreset(path.string(), "user.sf2", "Tone", fontLoaded);
    // This pointer stands in for the voice: it is the owner that must keep the preset alive
    // through the sweep.
    auto dropped = manager().GetOrLoadPreset(path.string(), "user.sf2", "Second", fontLoaded);
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(dropped, nullptr);
    // A voice still holds the second preset's samples.
    std::weak_ptr<SoundFontPreset> watch = dropped;
    // A plain pointer that owns nothing, read again after the sweep to show that the data has not
    // moved or been freed.
    const float* samples = dropped->samples.at(0)->Data();

    manager().BeginUpdateReferencedPresets();
    manager().AddReferencedPreset(kept);
    // Two tracks may use one preset; adding it twice must do no harm.
    manager().AddReferencedPreset(kept);
    // Presets not added since BeginUpdateReferencedPresets() leave the map here, which takes it
    // from two entries to one.
    manager().EndUpdateReferencedPresets();
    SoundFontAndPresets* font = manager().GetOrLoadFont(path.string(), "user.sf2");
    EXPECT_EQ(font->LoadedPresets.size(), 1u);
    EXPECT_EQ(font->LoadedPresets.count("Tone"), 1u);
    ASSERT_FALSE(watch.expired());
    EXPECT_EQ(samples[0], watch.lock()->samples.at(0)->Values()[0]);

    // Once the last outside owner is gone, CollectRetiredPresets() must leave none in the manager,
    // so the weak pointer expires.
    dropped.reset();
    manager().CollectRetiredPresets();
    EXPECT_TRUE(watch.expired());

    // A sweep without any reference empties the map even though `kept` still holds its preset. The
    // bank itself stays loaded, and `font` still points at its entry.
    manager().BeginUpdateReferencedPresets();
    manager().EndUpdateReferencedPresets();
    EXPECT_NE(manager().GetOrLoadFont(path.string(), "user.sf2"), nullptr);
    EXPECT_TRUE(font->LoadedPresets.empty());
}

TEST_F(SoundFontManagerTest, BrokenBuiltInResourceStillCountsAsLoaded)
{
    SoundFontFile file;
    // An unknown resource name is reported by the return value.
    EXPECT_FALSE(file.ParseResource("OstraStudio.Resources.SoundFonts.NoSuchBank.sf3"));
    // The built-in uri always yields an entry, even were its resource absent.
    SoundFontAndPresets* font =
        manager().GetOrLoadFont(SoundFontManager::BuiltInSoundUri, SoundFontManager::BuiltInSoundFontFilename);
    ASSERT_NE(font, nullptr);
    EXPECT_NE(font->File, nullptr);
}

} // namespace
} // namespace ostra::test
