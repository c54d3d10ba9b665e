/*
 * Checks two values taken from the user's environment: the program's language code and the cursor
 * size. The language test passes in its own lookup function, so the process environment plays no
 * part, while the cursor test changes the real variable for one round at a time. Unusable values
 * lead to a default, English or 32, and not to an error.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/Platform.h"
#include "platform/os/CursorSize.h"
#include "platform/os/SystemLanguage.h"
#include "platform/PlatformTestEnvironment.h"

using ostra::os::SystemLanguageCode;

TEST(PlatformSystemLanguage, LocaleVariablesMapToTheProgramsLanguages)
{
    struct Case {
        std::map<std::string, std::string> environment;
        const char* expected;
    };
    // LANGUAGE wins over LC_ALL, and both LC_ALL and LC_MESSAGES win over LANG. An empty variable
    // is passed over, so LANGUAGE="" with LC_ALL=ru_RU gives rus. Country, encoding and letter
    // case make no difference, and in "fr:en" the first entry decides.
    const Case cases[] = {
        {{{"LANG", "fr_FR.UTF-8"}}, "fra"},
        {{{"LANG", "fr_CA.UTF-8"}}, "fra"},
        {{{"LANG", "fr_BE"}}, "fra"},
        {{{"LANG", "zh_TW.UTF-8"}}, "zho"},
        {{{"LANG", "zh_CN"}}, "zho"},
        {{{"LANG", "pt_BR.UTF-8"}}, "por"},
        {{{"LANG", "ru_RU.KOI8-R"}}, "rus"},
        {{{"LANG", "de_DE.UTF-8"}}, "eng"},
        {{{"LANG", "C.UTF-8"}}, "eng"},
        {{}, "eng"},
        {{{"LANGUAGE", "fr:en"}, {"LC_ALL", "ru_RU"}, {"LANG", "de_DE"}}, "fra"},
        {{{"LANGUAGE", ""}, {"LC_ALL", "ru_RU"}, {"LANG", "fr_FR"}}, "rus"},
        {{{"LC_MESSAGES", "pt_PT"}, {"LANG", "fr_FR"}}, "por"},
        {{{"LANG", "FR_fr"}}, "fra"},
        {{{"LANG", "f"}}, "eng"},
    };
    for (const auto& c : cases) {
        // Behaves like getenv, with null for an unset variable. The returned pointer stays valid
        // because the case table outlives the call.
        auto lookup = [&](const char* name) -> const char* {
            auto found = c.environment.find(name);
            return found == c.environment.end() ? nullptr : found->second.c_str();
        };
        std::string description;
        for (const auto& [name, value] : c.environment)
            description += name + "=" + value + " ";
        EXPECT_EQ(SystemLanguageCode(lookup), c.expected) << description;
    }
}

TEST(PlatformCursorSize, EnvironmentSizeWhenItIsAPositiveNumberElse32)
{
    // Null stands for an unset variable. The whole text must be a number above zero, so "24px"
    // gives 32 and not 24.
    const std::pair<const char*, int> cases[] = {
        {nullptr, 32}, {"48", 48}, {"24", 24}, {"0", 32}, {"-5", 32}, {"big", 32}, {"24px", 32}, {"", 32}};
    for (auto [value, expected] : cases) {
        ostra::testing::ScopedEnvironment environment;
        if (value)
            environment.Set("XCURSOR_SIZE", value);
        else
            environment.Unset("XCURSOR_SIZE");
        EXPECT_EQ(ostra::Platform::GetCursorSize(), expected) << (value ? value : "(unset)");
    }
}
