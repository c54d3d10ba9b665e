/*
 * Finds sound-font banks by file name, parses them on demand and hands out shared presets from
 * them. Each lookup by name or number goes through GetOrLoadFont, which calls
 * LoadSoundFontInternal when the cache has no usable entry. Presets leave the cache through
 * Retire, which parks them in a list that CollectRetiredPresets empties as other holders let go. A
 * sweep is three steps in fixed order: BeginUpdateReferencedPresets, AddReferencedPreset for each
 * preset in use, then EndUpdateReferencedPresets, which drops what was not named.
 */
#include "soundfont/SoundFontManager.h"

#include <algorithm>
#include <filesystem>
#include <tuple>

#include "platform/settings/Settings.h"
#include "soundfont/SoundFontPreset.h"

#ifndef OSTRA_BUILTIN_SOUNDFONT_VERSION
#define OSTRA_BUILTIN_SOUNDFONT_VERSION ""
#endif

namespace ostra {

namespace fs = std::filesystem;

// These names are stored in projects: they never change.
const std::string SoundFontManager::BuiltInSoundFontName = "FluidR3Mono_GM";
// The strings below are built from the ones above them, so this order of definitions must stay:
// statics in one source file are initialised from top to bottom.
const std::string SoundFontManager::BuiltInSoundFontFilename = "!!!" + BuiltInSoundFontName + "!!!.sf3.xxx";
const std::string SoundFontManager::BuiltInSoundUri = "/OstraStudio/BuiltIn/" + BuiltInSoundFontFilename;
const std::string SoundFontManager::BuiltInSoundFontDrumPresetName = "Standard 1";
const std::string SoundFontManager::BuiltInSoundFontResourceName =
    "OstraStudio.Resources.SoundFonts." + BuiltInSoundFontName + ".sf3";
const std::string SoundFontManager::BuiltInSoundFontDisplayName =
    BuiltInSoundFontName + " " + OSTRA_BUILTIN_SOUNDFONT_VERSION + " (Built-in)";

SoundFontManager& SoundFontManager::Instance()
{
    static SoundFontManager instance;
    return instance;
}

// A failed load returns null but leaves an entry without a File. The next call with the same uri
// returns that entry without touching the disk, so callers must test both the pointer and File.
SoundFontAndPresets* SoundFontManager::GetOrLoadFont(const std::string& uri, const std::string& filename)
{
    auto found = loadedFonts.find(filename);
    if (found != loadedFonts.end()) {
        if (found->second.File)
            return &found->second;
        // A missing bank is tried again only from another place.
        if (found->second.Uri != uri && !LoadSoundFontInternal(uri, filename))
            return nullptr;
    } else if (!LoadSoundFontInternal(uri, filename)) {
        return nullptr;
    }
    // Map nodes do not move when other banks are added, so the pointer stays good until Clear or
    // ClearMissingFonts erases the entry.
    return &loadedFonts[filename];
}

// Tries the uri itself first, then the same file name in each configured folder. If
// "D:/banks/piano.sf2" cannot be parsed and a folder is "/fonts", the next candidate is
// "/fonts/piano.sf2". An entry is written on failure too, which is how a missing bank is
// remembered.
bool SoundFontManager::LoadSoundFontInternal(const std::string& uri, const std::string& filename)
{
    auto file = std::make_unique<SoundFontFile>();
    bool loaded = false;
    if (uri == BuiltInSoundUri) {
        // The built-in bank always counts as loaded, even if its resource
        // is broken: it then simply has no presets.
        file->ParseResource(BuiltInSoundFontResourceName);
        loaded = true;
    } else if (file->ParseFile(uri)) {
        Settings::AddSoundFontUri(uri);
        loaded = true;
    } else {
        // The loop walks a copy of the setting, so a change to the list while a bank is being
        // registered cannot upset the iteration.
        for (const std::string& folder : std::vector<std::string>(Settings::SoundFontPaths)) {
            const std::string path = (fs::path(folder) / filename).string();
            std::error_code error;
            // The overload with an error code reports an unreadable or absent folder as false
            // instead of throwing, and the search moves on.
            if (!fs::is_regular_file(path, error))
                continue;
            // Each candidate gets a fresh object, so nothing left by a failed parse mixes with the
            // next one.
            file = std::make_unique<SoundFontFile>();
            if (file->ParseFile(path)) {
                Settings::AddSoundFontUri(path);
                loaded = true;
                break;
            }
        }
    }
    SoundFontAndPresets& entry = loadedFonts[filename];
    for (auto& [name, preset] : entry.LoadedPresets)
        Retire(std::move(preset));
    entry.File = loaded ? std::move(file) : nullptr;
    // This is the uri asked for, even when the bank came from a folder. GetOrLoadFont compares it
    // with later requests to decide whether a missing bank deserves another try.
    entry.Uri = uri;
    entry.LoadedPresets.clear();
    return loaded;
}

// fontLoaded tells a missing bank from a missing preset, as both return null. An empty presetName
// merely checks the bank.
std::shared_ptr<SoundFontPreset> SoundFontManager::GetOrLoadPreset(const std::string& uri,
                                                                   const std::string& filename,
                                                                   const std::string& presetName, bool& fontLoaded)
{
    CollectRetiredPresets();
    SoundFontAndPresets* entry = GetOrLoadFont(uri, filename);
    fontLoaded = entry != nullptr && entry->File != nullptr;
    if (!fontLoaded || presetName.empty())
        return nullptr;
    if (auto found = entry->LoadedPresets.find(presetName); found != entry->LoadedPresets.end())
        return found->second;
    auto preset = entry->File->LoadPresetByName(presetName);
    // A null result is cached as well, so an unknown name is not searched for again until a sweep
    // removes it.
    entry->LoadedPresets[presetName] = preset;
    return preset;
}

// Forgets failed banks, so the next request searches for them again even from the same uri.
void SoundFontManager::ClearMissingFonts()
{
    std::erase_if(loadedFonts, [](const auto& entry) { return entry.second.File == nullptr; });
}

std::optional<std::string> SoundFontManager::GetFirstPresetName(const std::string& uri, const std::string& filename)
{
    SoundFontAndPresets* entry = GetOrLoadFont(uri, filename);
    if (!entry || !entry->File || entry->File->PresetNames().empty())
        return std::nullopt;
    return entry->File->PresetNames().front();
}

// PresetNames and PresetBankAndIndices run in parallel: the position found in one is used in the
// other. If two presets share a bank and program, the first wins.
std::optional<std::string> SoundFontManager::GetPresetNameForBankAndIndex(const std::string& uri,
                                                                          const std::string& filename, int32_t bank,
                                                                          int32_t program)
{
    SoundFontAndPresets* entry = GetOrLoadFont(uri, filename);
    if (!entry || !entry->File)
        return std::nullopt;
    const auto& pairs = entry->File->PresetBankAndIndices();
    const auto found = std::find(pairs.begin(), pairs.end(), std::make_pair(bank, program));
    if (found == pairs.end())
        return std::nullopt;
    return entry->File->PresetNames()[size_t(found - pairs.begin())];
}

// Both outputs are zeroed before the lookup, so a failure leaves 0 and 0, which could also be a
// real preset; only the return value tells them apart.
bool SoundFontManager::GetBankAndIndexForPresetName(const std::string& uri, const std::string& filename,
                                                    const std::string& presetName, int32_t& bank, int32_t& program)
{
    bank = 0;
    program = 0;
    SoundFontAndPresets* entry = GetOrLoadFont(uri, filename);
    if (!entry || !entry->File)
        return false;
    const auto& names = entry->File->PresetNames();
    const auto found = std::find(names.begin(), names.end(), presetName);
    if (found == names.end())
        return false;
    std::tie(bank, program) = entry->File->PresetBankAndIndices()[size_t(found - names.begin())];
    return true;
}

// The built-in bank is listed on request whether or not it has been loaded, and skipped in the
// loop so that it cannot appear twice. Banks that failed to load are left out.
std::vector<LoadedSoundFontInfo> SoundFontManager::GetLoadedSoundFontList(bool includeBuiltIn)
{
    std::vector<LoadedSoundFontInfo> list;
    if (includeBuiltIn)
        list.push_back({BuiltInSoundFontFilename, BuiltInSoundUri, BuiltInSoundFontDisplayName});
    for (const auto& [filename, entry] : loadedFonts)
        if (entry.File && filename != BuiltInSoundFontFilename)
            list.push_back({filename, entry.Uri, filename});
    return list;
}

// Presets are retired before the maps are cleared. Otherwise a voice could be left with the last
// reference and would free the samples on its own thread.
void SoundFontManager::Clear()
{
    for (auto& [filename, entry] : loadedFonts)
        for (auto& [name, preset] : entry.LoadedPresets)
            Retire(std::move(preset));
    loadedFonts.clear();
    referencedPresets.clear();
    CollectRetiredPresets();
}

void SoundFontManager::BeginUpdateReferencedPresets() { referencedPresets.clear(); }

void SoundFontManager::AddReferencedPreset(const std::shared_ptr<SoundFontPreset>& preset)
{
    if (std::find(referencedPresets.begin(), referencedPresets.end(), preset) == referencedPresets.end())
        referencedPresets.push_back(preset);
}

// Cached null results go too, since they are never counted as referenced. Entries without a File
// are passed over.
void SoundFontManager::EndUpdateReferencedPresets()
{
    for (auto& [filename, entry] : loadedFonts) {
        if (!entry.File)
            continue;
        std::erase_if(entry.LoadedPresets, [this](auto& named) {
            const auto& preset = named.second;
            if (preset && std::find(referencedPresets.begin(), referencedPresets.end(), preset) !=
                              referencedPresets.end())
                return false;
            Retire(std::move(named.second));
            return true;
        });
    }
    // These references must go before the collection, or a count of one could not be reached for a
    // preset still listed here.
    referencedPresets.clear();
    CollectRetiredPresets();
}

void SoundFontManager::Retire(std::shared_ptr<SoundFontPreset> preset)
{
    if (preset)
        retiredPresets.push_back(std::move(preset));
}

void SoundFontManager::CollectRetiredPresets()
{
    // A count of one means only this list holds the preset: no generator
    // and no voice can reach it any more, so it can go on this thread.
    std::erase_if(retiredPresets, [](const auto& preset) { return preset.use_count() == 1; });
}

} // namespace ostra
