// The shipped English file against every table of localized texts of every
// subsystem (this program links each library whole, so no table is left
// out): no key may be missing and no "{n}" placeholder malformed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/IniFile.h"
#include "platform/localization/Localization.h"
#include "platform/localization/LocalizedTexts.h"
#include "platform/text/CompositeFormat.h"

namespace ostra {
namespace {

IniFile EnglishFile()
{
    IniFile file;
    EXPECT_TRUE(file.Load(std::string(OSTRA_SOURCE_DIR) + "/Localization/OstraStudio.eng.ini", true));
    return file;
}

std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += "\n  " + line;
    return text;
}

TEST(EnglishTexts, HoldEveryRegisteredKey)
{
    ASSERT_GT(LocalizedTexts::All().size(), 50u) << "the tables of the libraries were not linked in";
    const std::vector<std::string> missing = Localization::MissingTexts(EnglishFile());
    EXPECT_TRUE(missing.empty()) << missing.size() << " texts missing:" << Lines(missing);
}

// Formats each text with ten arguments: an unclosed brace or a bad index
// fails, whether or not the text is used as a format.
TEST(EnglishTexts, PlaceholdersAreWellFormed)
{
    const IniFile file = EnglishFile();
    const std::vector<text::FormatArg> args(10, text::FormatArg("x"));
    std::vector<std::string> malformed;
    for (const std::string& section : file.SectionNames())
        for (const auto& [key, value] : *file.GetSectionContent(section))
            if (value.find_first_of("{}") != std::string::npos && !text::TryFormatComposite(value, args))
                malformed.push_back(section + " => " + key + " = " + value);
    EXPECT_TRUE(malformed.empty()) << Lines(malformed);
}

TEST(EnglishTexts, TheTutorialHasATextForEachOfItsTenPages)
{
    const IniFile file = EnglishFile();
    for (int page = 0; page < 10; page++) {
        std::string text;
        EXPECT_TRUE(file.TryGetString("TutorialDialog", "TutorialMessages_" + std::to_string(page), text)) << page;
        EXPECT_GT(text.size(), 20u) << page;
    }
    for (const char* key : {"DoNotShowAgainLabel", "WelcomeTitle", "PrevLabel", "NextLabel", "CloseLabel"})
        EXPECT_TRUE(file.HasKey("TutorialDialog", key)) << key;
}

} // namespace
} // namespace ostra
