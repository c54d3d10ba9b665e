/*
 * Describes the font, the preset and the common voice settings as parameter entries. The callbacks
 * get the generator as an argument and capture nothing, because StaticParameters hands the same
 * table to all sound-font generators. Reads go straight to the generator's accessors, while a new
 * preset name goes through SetPresetName and so through a reload.
 */
#include "generators/soundfont/SoundFontGeneratorParameters.h"

#include <memory>
#include <string>
#include <vector>

#include "generators/soundfont/SoundFontGenerator.h"
#include "model/instruments/GeneratorType.h"
#include "model/parameters/ParameterInfo.h"
#include "soundfont/SoundFontManager.h"

namespace ostra {

namespace {

// The cast is unchecked: the provider has to be a SoundFontGenerator.
SoundFontGenerator& AsSoundFont(IParameterProvider* provider) { return *static_cast<SoundFontGenerator*>(provider); }

std::vector<std::string> PresetListItems(IParameterProvider* provider)
{
    const SoundFontGenerator& generator = AsSoundFont(provider);
    if (generator.Preset())
        return generator.GetSoundFontPresetList();
    // A font that failed to load still shows the name the project stores.
    if (!generator.PresetName().empty())
        return {generator.PresetName()};
    return {};
}

} // namespace

const LocalizedTexts SoundFontGeneratorParameters::Texts{
    "SoundFontGeneratorParameters",
    {{"SoundFontLabel", &SoundFontLabel},
     {"SoundFontTooltip", &SoundFontTooltip},
     {"PresetLabel", &PresetLabel},
     {"PresetTooltip", &PresetTooltip},
     {"ErrorLoadingSoundFontWarning", &ErrorLoadingSoundFontWarning}}};

SoundFontGeneratorParameters::SoundFontGeneratorParameters() : GeneratorParameters(GeneratorType::SoundFont)
{
    // This entry has a getter but no setter, since the short display name cannot be turned back
    // into a location. Choosing a font is left to the custom action.
    auto& font = Add(std::make_unique<ParameterInfo>(SoundFont, SoundFontLabel.Value(),
                                                     SoundFontManager::BuiltInSoundFontFilename));
    Place(font, GeneralTabLabel, 0);
    font.SetLocalizedTooltip(SoundFontTooltip.Value());
    font.SetCustomAction(OpenSoundFontAction);
    font.SetGetter([](IParameterProvider* p) { return ParameterValue(AsSoundFont(p).SoundFontDisplayFilename()); });
    // The warning tests the preset, not the file, so a font that opens but offers no preset raises
    // it too.
    font.SetWarnings([](IParameterProvider* p) {
        if (AsSoundFont(p).Preset())
            return std::vector<std::string>{};
        return std::vector<std::string>{ErrorLoadingSoundFontWarning.Value()};
    });

    auto& preset = Add(std::make_unique<ParameterInfo>(Preset, PresetLabel.Value(), std::string()));
    Place(preset, GeneralTabLabel, 1);
    preset.SetLocalizedTooltip(PresetTooltip.Value());
    preset.SetGetter([](IParameterProvider* p) { return ParameterValue(AsSoundFont(p).PresetName()); });
    // The name kept may differ from the one passed: ReloadPreset replaces a name the font lacks
    // with its first preset.
    preset.SetSetter([](IParameterProvider* p, ParameterValue v) { AsSoundFont(p).SetPresetName(v.String()); });
    preset.SetListItems(&PresetListItems);
    // Without a preset the list holds at most the stored name, so there is nothing to choose from.
    preset.SetEditable([](IParameterProvider* p) { return AsSoundFont(p).Preset() != nullptr; });
    preset.SetTransactionFlags(TransactionFlags::StopAudio);

    AddVolumeParameter(GeneralTabLabel, 0, 0.1f);
    AddPanParameter(GeneralTabLabel, 1, true);
    AddPitchParameters();
    AddBlendParameters();
    AddPerNoteParameters(true, 0.8f);
    Build();
}

} // namespace ostra
