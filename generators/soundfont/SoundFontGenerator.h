#pragma once
// Plays one preset of an SF2 or SF3 sound font. The model keeps where the
// font is, which preset is chosen and a balance; the font and its presets
// are loaded and shared by SoundFontManager. A new generator starts on the
// built-in General MIDI bank.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/instruments/Generator.h"
#include "generators/soundfont/SoundFontGeneratorParameters.h"

namespace ostra {

class SoundFontPreset;

class SoundFontGenerator : public Generator {
public:
    // For loading: no font until the stored values arrive.
    SoundFontGenerator() = default;
    // On the built-in bank, with its first preset.
    SoundFontGenerator(ostra::Instrument* instrument, int32_t id);

    static SoundFontGeneratorParameters& StaticParameters();
    ParameterSet& Parameters() const override { return StaticParameters(); }
    HashName TypeName() const override;
    int32_t NativeType() const override;

    float Pan() const override { return balance; }
    // Clamps to -1..1.
    void SetPan(float value) override;

    // The loaded preset, or none when the font or the preset is missing.
    const std::shared_ptr<SoundFontPreset>& Preset() const { return preset; }
    const std::string& SoundFontUri() const { return uri; }
    const std::string& SoundFontFilename() const { return filename; }
    const std::string& PresetName() const { return presetName; }
    std::string SoundFontDisplayFilename() const;

    void SetSoundFont(const std::string& uri, const std::string& filename, const std::string& presetName);
    // Keeps the font, chooses another preset.
    void SetPresetName(const std::string& name);
    void ReloadPreset();
    std::vector<std::string> GetSoundFontPresetList() const;

    void SerializeParameterValues(ProjectBuffer& buffer) override;

private:
    std::string uri;
    std::string filename;
    std::string presetName;
    std::shared_ptr<SoundFontPreset> preset;
    float balance = 0.0f;
};

} // namespace ostra
