/*
 * Loads the English and the chosen language file and copies their texts into the registered
 * tables. Initialize gathers the folder and language codes; InitializeWith settles the language,
 * reloads both files, empties the tables and fills them through Localize. Both files, the language
 * code and the initialized flag sit in one process-wide state that the lookups read. No lock
 * guards that state, so initialisation must not overlap with lookups on other threads.
 */
#include "platform/localization/Localization.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iostream>

#include "platform/IniFile.h"
#include "platform/Platform.h"
#include "platform/os/DataFolders.h"
#include "platform/settings/Settings.h"

namespace ostra {
namespace {

struct LocalizationState {
    IniFile stringsEng;
    IniFile strings;
    std::string languageCode = "ENG";
    bool initialized = false;
};

// Built on the first call, so it can be used even while other static objects are still being
// constructed.
LocalizationState& State()
{
    static LocalizationState state;
    return state;
}

std::string Upper(std::string_view text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return result;
}

std::string Lower(std::string_view text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

// Language files write a line break as a backslash followed by n.
std::string WithLineBreaks(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // The length test keeps a lone backslash at the end of the text as it is. Other backslash
        // pairs also pass through unchanged.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            result.push_back('\n');
            // Steps over the n, so the two characters become one line break.
            ++i;
        } else {
            result.push_back(text[i]);
        }
    }
    return result;
}

std::optional<std::string> EnglishText(const std::string& section, const std::string& key)
{
    std::string value;
    if (!State().stringsEng.TryGetString(section, key, value))
        return std::nullopt;
    return WithLineBreaks(value);
}

// Stores the English text beside the shown one, so that formatting can fall back to it. The
// dereference holds because a lookup with reporting on gives a text even when both files lack the
// key.
LocalizedString LocalizedFor(const std::string& section, const std::string& key)
{
    return LocalizedString(*Localization::LocalizeString(section, key, true), EnglishText(section, key));
}

// Localize stops at a text that is already set, so without this a second initialisation would
// leave the previous language in the tables.
void ClearTable(const LocalizedTexts& texts)
{
    for (const LocalizedField& field : texts.Fields())
        for (size_t i = 0; i < field.count; ++i)
            field.first[i] = LocalizedString();
}

} // namespace

void Localization::Initialize()
{
    // "ENG" is a known code, so command-line mode does not go on to ask for the system language.
    const std::string savedCode = Platform::IsCommandLine() ? "ENG" : Settings::LoadLanguageCodeOnly();
    const std::string folder = (os::ExecutableFolder() / "Localization").string();
    // The system language is asked only when the saved one is not usable.
    const std::string systemCode = GetIndexForLanguageCode(savedCode) < 0 ? Platform::GetSystemLanguage() : "";
    InitializeWith(folder, savedCode, systemCode);
}

void Localization::InitializeWith(const std::string& folder, const std::string& savedCode,
                                  const std::string& systemLanguageCode)
{
    // The first usable code wins: saved "xyz" gives -1, system "FRA" gives 1, and the file read is
    // OstraStudio.fra.ini. With neither usable, index 0 selects English.
    int index = GetIndexForLanguageCode(savedCode);
    if (index < 0)
        index = GetIndexForLanguageCode(systemLanguageCode);
    if (index < 0)
        index = 0;
    // Lower case is needed for the file name, where case can matter, and for the comparison in
    // IsChinese.
    const std::string code = Lower(LanguageCodes[static_cast<size_t>(index)]);

    LocalizationState& state = State();
    // Fresh objects drop the entries of an earlier load, so two languages cannot mix.
    state.stringsEng = IniFile();
    state.strings = IniFile();
    const std::filesystem::path base(folder);
    state.stringsEng.Load((base / "OstraStudio.eng.ini").string(), true);
    state.strings.Load((base / ("OstraStudio." + code + ".ini")).string(), true);
    state.languageCode = code;
    state.initialized = true;

    for (const LocalizedTexts* texts : LocalizedTexts::All())
        ClearTable(*texts);
    for (const LocalizedTexts* texts : LocalizedTexts::All())
        Localize(*texts);
}

// Case does not matter: "fra" becomes "FRA" and gives 1. The result indexes LanguageCodes and
// LanguageNames alike, so those two arrays must keep the same order. An unknown code gives -1.
int Localization::GetIndexForLanguageCode(std::string_view code)
{
    const std::string upper = Upper(code);
    for (size_t i = 0; i < LanguageCodes.size(); ++i)
        if (upper == LanguageCodes[i])
            return static_cast<int>(i);
    return -1;
}

std::optional<std::string> Localization::LocalizeString(const std::string& section, const std::string& key,
                                                        bool reportMissing)
{
    std::string value;
    // The English file is consulted only when the chosen language lacks the key.
    if (State().strings.TryGetString(section, key, value) || State().stringsEng.TryGetString(section, key, value))
        return WithLineBreaks(value);
    if (!reportMissing)
        return std::nullopt;
    std::cout << section << " => " << key << std::endl;
    return std::string(MissingText);
}

std::string Localization::LocalizeStringWithPlatformOverride(const std::string& section, const std::string& key)
{
    // Reporting is on, so there is a text to dereference; a key that both files lack comes back as
    // MissingText.
    return *LocalizeString(section, key, true);
}

void Localization::Localize(const LocalizedTexts& texts)
{
    for (const LocalizedField& field : texts.Fields()) {
        // Must come before the IsSet test, which reads through the pointer.
        if (field.count == 0 || field.first == nullptr)
            continue;
        // Filled before: the rest of the table is left as it is.
        if (field.first->IsSet())
            return;
        // The flag decides the key form, not the count: a plain field "title" uses "Title", while
        // an array of one element uses "Title_0".
        if (!field.isArray) {
            *field.first = LocalizedFor(texts.Section(), LocalizedKey(field.name));
            continue;
        }
        for (size_t i = 0; i < field.count; ++i)
            field.first[i] = LocalizedFor(texts.Section(), LocalizedArrayKey(field.name, i));
    }
}

std::vector<std::string> Localization::ToStringArray(std::span<const LocalizedString> texts, size_t count)
{
    std::vector<std::string> result;
    // Takes the smaller number, so asking for 5 of 3 texts gives 3 and does not read past the
    // span.
    const size_t length = std::min(texts.size(), count);
    for (size_t i = 0; i < length; ++i)
        result.push_back(texts[i].Value());
    return result;
}

// Builds its keys just as Localize does, but looks only in the given file, with no English
// fallback. A key registered twice is listed twice when absent.
std::vector<std::string> Localization::MissingTexts(const IniFile& file)
{
    std::vector<std::string> missing;
    auto check = [&](const std::string& section, const std::string& key) {
        if (!file.HasKey(section, key))
            missing.push_back(section + " => " + key);
    };
    for (const LocalizedTexts* texts : LocalizedTexts::All()) {
        for (const LocalizedField& field : texts->Fields()) {
            if (!field.isArray)
                check(texts->Section(), LocalizedKey(field.name));
            else
                for (size_t i = 0; i < field.count; ++i)
                    check(texts->Section(), LocalizedArrayKey(field.name, i));
        }
    }
    return missing;
}

// Matches the lower-case code, so it is false until initialisation has chosen Chinese.
bool Localization::IsChinese() { return State().languageCode == "zho"; }

// Refers to the live state, so the text behind the reference changes when the language is
// initialised again.
const std::string& Localization::LanguageCode() { return State().languageCode; }

bool Localization::Initialized() { return State().initialized; }

const IniFile& Localization::EnglishStrings() { return State().stringsEng; }

} // namespace ostra
