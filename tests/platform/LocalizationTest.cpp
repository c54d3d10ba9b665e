/*
 * Checks how texts are picked from the language files, with English filling the gaps, and how they
 * are formatted. InitializeWith takes the folder, the saved language and the system language, and
 * fills static texts that the whole process shares. Tests therefore write small files to a private
 * folder, initialise from it and read the static texts back. TearDown reloads the shipped English
 * texts, so that tests elsewhere in the process do not see leftovers.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/IniFile.h"
#include "platform/Platform.h"
#include "platform/formatters/StringFormatters.h"
#include "platform/localization/Localization.h"
#include "platform/settings/MobileToolbarPosition.h"
#include "platform/settings/Settings.h"

namespace ostra {
namespace {
namespace fs = std::filesystem;

const std::string kShippedFolder = std::string(OSTRA_SOURCE_DIR) + "/Localization";

class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs that run side by side out of each other's folder.
        // Clearing it first removes what a killed run with the same id may have left.
        folder = fs::temp_directory_path() / ("ostra-localization-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override
    {
        fs::remove_all(folder);
        Localization::InitializeWith(kShippedFolder, "ENG", "");
    }

    void WriteFile(const std::string& code, const std::string& text)
    {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Localization opens the file.
        std::ofstream(folder / ("OstraStudio." + code + ".ini")) << text;
    }

    fs::path folder;
};

TEST_F(LocalizationTest, EnglishFileHasEveryRegisteredText)
{
    Localization::InitializeWith(kShippedFolder, "ENG", "");
    // Comparing with an empty list, instead of testing for emptiness, makes a failure print the
    // names of the missing texts.
    EXPECT_EQ(Localization::MissingTexts(Localization::EnglishStrings()), std::vector<std::string>{});
    EXPECT_EQ(Localization::LanguageCode(), "eng");
    EXPECT_TRUE(Localization::Initialized());
}

TEST_F(LocalizationTest, ShippedTextsGiveTheFormattersTheirUnits)
{
    // With no saved language, the system language in the third argument decides.
    Localization::InitializeWith(kShippedFolder, "", "eng");
    // 440.5 lies exactly between two whole numbers and must go up to 441; rounding half to even
    // would show 440.
    EXPECT_EQ(StringFormatters::FrequencyFormatter.Format(440.5f, StringFormatMode::Display), "441 Hz");
    EXPECT_EQ(StringFormatters::PanFormatter.Format(-0.25f, StringFormatMode::Display), "-25% (Left)");
    EXPECT_EQ(StringFormatters::SecondsFormatter.Format(0.25f, StringFormatMode::Display), "250 ms");
    EXPECT_EQ(MobileToolbarPosition::LocalizedNames[2].Value(), "Left (Two Columns)");
}

TEST_F(LocalizationTest, WithoutFilesEveryTextIsReportedMissing)
{
    testing::internal::CaptureStdout();
    Localization::InitializeWith(folder.string(), "ENG", "");
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(Settings::FileNewName.Value(), "### MISSING ###");
    EXPECT_EQ(PanFormatter::LeftLabel.Value(), "### MISSING ###");
    // Each missing text is reported as "table => key" on its own line. The next check shows that
    // an array entry carries its index in the key, as in LocalizedNames_1.
    EXPECT_NE(output.find("Settings => FileNewName\n"), std::string::npos);
    EXPECT_NE(output.find("MobileToolbarPosition => LocalizedNames_1\n"), std::string::npos);
    EXPECT_EQ(Localization::LocalizeString("Nowhere", "Nothing", false), std::nullopt);
}

TEST_F(LocalizationTest, ChosenLanguageFallsBackToEnglishPerText)
{
    WriteFile("eng", "[PanFormatter]\nLeftLabel=Left\nRightLabel=Right\n[Test]\nTwoLines=One\\nTwo\n");
    WriteFile("fra", "[PanFormatter]\nLeftLabel=Gauche\n");
    // All three spellings must select the same file, and the saved language must win over the
    // system's "eng".
    for (const char* saved : {"fra", "FRA", "Fra"}) {
        Localization::InitializeWith(folder.string(), saved, "eng");
        EXPECT_EQ(Localization::LanguageCode(), "fra") << saved;
        EXPECT_EQ(PanFormatter::LeftLabel.Value(), "Gauche");
        // The French file has no RightLabel, so this single text comes from English while
        // LeftLabel stays French.
        EXPECT_EQ(PanFormatter::RightLabel.Value(), "Right");
    }
    // The file holds a backslash followed by the letter n; the lookup returns a real line break.
    EXPECT_EQ(Localization::LocalizeString("Test", "TwoLines", true), "One\nTwo");
}

TEST_F(LocalizationTest, UnknownSavedLanguageFollowsTheSystemThenEnglish)
{
    WriteFile("eng", "[PanFormatter]\nLeftLabel=Left\n");
    // "deu" is not accepted, so the system's "rus" is used. It is chosen although the folder has
    // no file for it, so a missing file does not rule a language out.
    Localization::InitializeWith(folder.string(), "deu", "rus");
    EXPECT_EQ(Localization::LanguageCode(), "rus");
    EXPECT_EQ(PanFormatter::LeftLabel.Value(), "Left") << "no Russian file: English texts";
    Localization::InitializeWith(folder.string(), "deu", "xyz");
    EXPECT_EQ(Localization::LanguageCode(), "eng");
    Localization::InitializeWith(folder.string(), "", "zho");
    EXPECT_TRUE(Localization::IsChinese());
}

TEST_F(LocalizationTest, SystemLanguageComesFromTheEnvironment)
{
    WriteFile("fra", "[PanFormatter]\nLeftLabel=Gauche\n");
    // By the usual POSIX and gettext rules the first three take precedence over LANG, so a value
    // in the tester's own environment could hide the one set below.
    const char* saved[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::optional<std::string>> previous;
    for (const char* name : saved) {
        const char* value = std::getenv(name);
        // Copied into a string because the pointer from getenv may not survive the changes to the
        // environment. An empty optional separates "not set" from "set to nothing".
        previous.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        ::unsetenv(name);
    }
    ::setenv("LANG", "fr_FR.UTF-8", 1);
    Localization::InitializeWith(folder.string(), "", Platform::GetSystemLanguage());
    EXPECT_EQ(Localization::LanguageCode(), "fra");
    EXPECT_EQ(PanFormatter::LeftLabel.Value(), "Gauche");
    // The checks above are EXPECT and not ASSERT, so a failing one cannot skip this restore.
    for (size_t i = 0; i < previous.size(); ++i) {
        if (previous[i])
            ::setenv(saved[i], previous[i]->c_str(), 1);
        else
            ::unsetenv(saved[i]);
    }
}

TEST_F(LocalizationTest, MalformedPlaceholderFallsBackToEnglish)
{
    WriteFile("eng", "[FrequencyFormatter]\nHertzLabel={0} Hz\n");
    WriteFile("fra", "[FrequencyFormatter]\nHertzLabel={0 Hz\n");
    Localization::InitializeWith(folder.string(), "fra", "");
    EXPECT_EQ(FrequencyFormatter::HertzLabel.Value(), "{0 Hz");
    // Value() returns the broken French text as it stands, but Format cannot use "{0 Hz" without
    // its closing brace and takes the English "{0} Hz", giving "100 Hz".
    EXPECT_EQ(StringFormatters::FrequencyFormatter.Format(100.0f, StringFormatMode::Display), "100 Hz");
    // {1} asks for a second argument and only one is passed, so this text cannot be filled in
    // either.
    EXPECT_EQ(LocalizedString("{1} only").Format(5), "{1} only") << "no English text: the text itself";
}

TEST_F(LocalizationTest, KeysComeFromFieldNamesAndNestedSections)
{
    WriteFile("eng", "[Outer.Inner]\nLowerName=Lower\nItems_0=Zero\nItems_1=One\nItems_2=Two\n");
    Localization::InitializeWith(folder.string(), "ENG", "");
    LocalizedString lower;
    LocalizedString items[3];
    // The field name gets a capital first letter to form the key: lowerName is looked up as
    // LowerName, and items becomes Items_0 to Items_2.
    const LocalizedTexts texts{"Outer.Inner", {{"lowerName", &lower}, LocalizedArray("items", items, 3)}};
    Localization::Localize(texts);
    EXPECT_EQ(lower.Value(), "Lower");
    // Asking for five of three texts gives three; the count is an upper bound.
    EXPECT_EQ(Localization::ToStringArray(items, 5), (std::vector<std::string>{"Zero", "One", "Two"}));
    EXPECT_EQ(Localization::ToStringArray(items, 2), (std::vector<std::string>{"Zero", "One"}));

    // A table reached a second time is left as it is.
    lower = LocalizedString("Changed");
    Localization::Localize(texts);
    EXPECT_EQ(lower.Value(), "Changed");
}

TEST(LocalizedStringTest, SuffixesAndFormatting)
{
    const LocalizedString text("Volume");
    EXPECT_EQ(text.Colon(), "Volume:");
    EXPECT_EQ(text.Period(), "Volume.");
    EXPECT_EQ(text["..."], "Volume...");
    EXPECT_EQ(static_cast<const std::string&>(LocalizedString()), "");
    // 4.25 is exact in binary, so this is a true tie: it has to round up to 4.3, where
    // half-to-even would give 4.2.
    EXPECT_EQ(LocalizedString("{0} of {1:0.0}").Format(3, 4.25f), "3 of 4.3");
    EXPECT_EQ(Localization::GetIndexForLanguageCode("por"), 3);
    EXPECT_EQ(Localization::GetIndexForLanguageCode("xx"), -1);
}

} // namespace
} // namespace ostra
