#pragma once
// The process's one cache of sound-font banks and their loaded presets.
// Banks are keyed by file name, so a project naming a bank by a path from
// another machine still finds it in the user's sound-font folders; the
// built-in General MIDI bank is an embedded resource reached through a
// sentinel uri. Presets load on first use and stay until a sweep finds no
// generator referencing them. Used on the UI thread only.
//
// A preset that a sweep or Clear lets go of while a voice still holds it
// stays alive, samples included, until the voice drops it: the manager
// keeps the retired preset and frees it on a later call, on its own
// thread, once it holds the last reference.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "soundfont/SoundFontFile.h"

namespace ostra {

class SoundFontPreset;

struct SoundFontAndPresets {
    // None for a bank that failed to load.
    std::unique_ptr<SoundFontFile> File;
    std::string Uri;
    // None for a name that was looked for and not found.
    std::map<std::string, std::shared_ptr<SoundFontPreset>> LoadedPresets;
};

struct LoadedSoundFontInfo {
    std::string Filename;
    std::string Uri;
    std::string DisplayName;
};

class SoundFontManager {
public:
    static const std::string BuiltInSoundFontName;
    static const std::string BuiltInSoundFontFilename;
    static const std::string BuiltInSoundUri;
    static const std::string BuiltInSoundFontDrumPresetName;
    static const std::string BuiltInSoundFontResourceName;
    static const std::string BuiltInSoundFontDisplayName;

    static SoundFontManager& Instance();

    SoundFontAndPresets* GetOrLoadFont(const std::string& uri, const std::string& filename);
    std::shared_ptr<SoundFontPreset> GetOrLoadPreset(const std::string& uri, const std::string& filename,
                                                     const std::string& presetName, bool& fontLoaded);
    void ClearMissingFonts();
    std::optional<std::string> GetFirstPresetName(const std::string& uri, const std::string& filename);
    std::optional<std::string> GetPresetNameForBankAndIndex(const std::string& uri, const std::string& filename,
                                                            int32_t bank, int32_t program);
    bool GetBankAndIndexForPresetName(const std::string& uri, const std::string& filename,
                                      const std::string& presetName, int32_t& bank, int32_t& program);
    std::vector<LoadedSoundFontInfo> GetLoadedSoundFontList(bool includeBuiltIn);
    // Lets go of every preset and bank; the application calls it when it
    // unloads a project.
    void Clear();

    void BeginUpdateReferencedPresets();
    void AddReferencedPreset(const std::shared_ptr<SoundFontPreset>& preset);
    void EndUpdateReferencedPresets();

    // Frees the retired presets no voice holds any more.
    void CollectRetiredPresets();
    size_t RetiredPresetCount() const { return retiredPresets.size(); }

private:
    SoundFontManager() = default;

    bool LoadSoundFontInternal(const std::string& uri, const std::string& filename);
    void Retire(std::shared_ptr<SoundFontPreset> preset);

    std::vector<std::shared_ptr<SoundFontPreset>> referencedPresets;
    std::map<std::string, SoundFontAndPresets> loadedFonts;
    std::vector<std::shared_ptr<SoundFontPreset>> retiredPresets;
};

} // namespace ostra
