/*
 * Resolves a font location and a preset name into a preset object obtained from SoundFontManager.
 * Building on an instrument, setting the font, setting the preset and reading from a buffer all
 * store their strings first and then call ReloadPreset. That call may rewrite the preset name, so
 * the name asked for and the name kept can differ. The display name and the preset list are worked
 * out on request from the stored strings.
 */
#include "generators/soundfont/SoundFontGenerator.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "model/instruments/GeneratorType.h"
#include "model/project/ProjectBuffer.h"
#include "ostracore/binding/OstraCore.h"
#include "soundfont/SoundFontManager.h"
#include "soundfont/SoundFontPreset.h"

namespace ostra {

SoundFontGenerator::SoundFontGenerator(ostra::Instrument* instrument, int32_t id)
    : Generator(instrument, id), uri(SoundFontManager::BuiltInSoundUri),
      filename(SoundFontManager::BuiltInSoundFontFilename)
{
    ReloadPreset();
}

SoundFontGeneratorParameters& SoundFontGenerator::StaticParameters()
{
    static SoundFontGeneratorParameters parameters;
    return parameters;
}

HashName SoundFontGenerator::TypeName() const { return GeneratorType::SoundFont; }

int32_t SoundFontGenerator::NativeType() const { return int32_t(OstraCore::TYPE_SOUNDFONT); }

void SoundFontGenerator::SetPan(float value)
{
    // A NaN would pass the clamp; it centres the voice instead.
    balance = std::isnan(value) ? 0.0f : std::clamp(value, -1.0f, 1.0f);
}

std::string SoundFontGenerator::SoundFontDisplayFilename() const
{
    // The built-in font is recognised by its file name alone; the URI plays no part.
    if (filename == SoundFontManager::BuiltInSoundFontFilename)
        return SoundFontManager::BuiltInSoundFontDisplayName;
    return std::filesystem::path(filename).filename().string();
}

void SoundFontGenerator::SetSoundFont(const std::string& newUri, const std::string& newFilename,
                                      const std::string& newPresetName)
{
    uri = newUri;
    filename = newFilename;
    presetName = newPresetName;
    ReloadPreset();
}

void SoundFontGenerator::SetPresetName(const std::string& name)
{
    presetName = name;
    ReloadPreset();
}

void SoundFontGenerator::ReloadPreset()
{
    SoundFontManager& manager = SoundFontManager::Instance();
    bool fontLoaded = false;
    preset = manager.GetOrLoadPreset(uri, filename, presetName, fontLoaded);
    // A font that cannot be loaded leaves the stored name as it is, so saving the project again
    // does not lose the user's choice.
    if (!fontLoaded)
        return;
    if (preset) {
        presetName = preset->Name();
        return;
    }
    // The font is there but lacks the wanted preset, so its first one takes over, name included.
    // If it has none, the name stays and the preset is null.
    if (auto first = manager.GetFirstPresetName(uri, filename)) {
        presetName = *first;
        preset = manager.GetOrLoadPreset(uri, filename, presetName, fontLoaded);
    }
}

std::vector<std::string> SoundFontGenerator::GetSoundFontPresetList() const
{
    SoundFontAndPresets* font = SoundFontManager::Instance().GetOrLoadFont(uri, filename);
    if (!font || !font->File)
        return {};
    return font->File->PresetNames();
}

void SoundFontGenerator::SerializeParameterValues(ProjectBuffer& buffer)
{
    Generator::SerializeParameterValues(buffer);
    // Strings stay out of hashes: where the font lies and which preset it
    // plays do not make two projects different.
    buffer.Serialize(uri);
    buffer.Serialize(filename);
    buffer.Serialize(presetName);
    buffer.Serialize(balance);
    // The preset object is not stored, so it is looked up again once all three strings have been
    // read.
    if (buffer.IsReading())
        ReloadPreset();
}

} // namespace ostra
