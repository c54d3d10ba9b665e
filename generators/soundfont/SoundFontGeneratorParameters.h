#pragma once
// The parameter table of the sound-font generator: the font, the preset,
// volume, balance, pitch, blend and the per-note values.
#include "model/base/HashName.h"
#include "model/instruments/GeneratorParameters.h"
#include "platform/localization/LocalizedString.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

class SoundFontGeneratorParameters : public GeneratorParameters {
public:
    static constexpr HashName SoundFont{"SoundFont"};
    static constexpr HashName Preset{"Preset"};
    static constexpr const char* OpenSoundFontAction = "OpenSoundFontAction";

    static inline LocalizedString SoundFontLabel, SoundFontTooltip, PresetLabel, PresetTooltip,
        ErrorLoadingSoundFontWarning;
    static const LocalizedTexts Texts;

    SoundFontGeneratorParameters();
};

} // namespace ostra
