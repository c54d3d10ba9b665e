#pragma once
// Chooses the language and fills every registered table of localized texts
// from the language files beside the executable. English is always loaded
// as the fallback for texts the chosen language lacks.
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/localization/LocalizedTexts.h"

namespace ostra {

class IniFile;

class Localization {
public:
    static constexpr std::array<const char*, 5> LanguageCodes{"ENG", "FRA", "RUS", "POR", "ZHO"};
    static constexpr std::array<const char*, 5> LanguageNames{"English", "Français", "Русский", "Português",
                                                              "中文 (简体)"};
    static constexpr const char* MissingText = "### MISSING ###";

    // Start-up: the language saved in the settings file (English in
    // command-line mode), else the system's, else English; the files come
    // from the "Localization" folder beside the executable.
    static void Initialize();
    // The same with everything given, so tests choose the folder and the
    // languages. Every registered table is filled anew.
    static void InitializeWith(const std::string& folder, const std::string& savedCode,
                               const std::string& systemLanguageCode);

    static int GetIndexForLanguageCode(std::string_view code);
    // The text of section/key in the chosen language, else in English. When
    // both lack it: with reporting, "section => key" goes to standard output
    // and the text is "### MISSING ###"; without, nothing.
    static std::optional<std::string> LocalizeString(const std::string& section, const std::string& key,
                                                     bool reportMissing);
    static std::string LocalizeStringWithPlatformOverride(const std::string& section, const std::string& key);
    // Fills one table; a table whose first text is already set is left alone.
    static void Localize(const LocalizedTexts& texts);
    static void LocalizeStatic(const LocalizedTexts& texts) { Localize(texts); }
    static std::vector<std::string> ToStringArray(std::span<const LocalizedString> texts, size_t count);
    static bool IsChinese();
    // "section => key" of every registered text the given file lacks; the
    // English file must lack none.
    static std::vector<std::string> MissingTexts(const IniFile& file);

    // Lower case after initialisation ("ENG" before).
    static const std::string& LanguageCode();
    static bool Initialized();
    static const IniFile& EnglishStrings();
};

} // namespace ostra
