#pragma once
// The parameter table shared by the YM2149 and Sunsoft 5B kinds: volume on
// the chip's 16 steps, the tone/noise mixer, the noise setting and the
// hardware envelope with its period.
#include <array>
#include <cstdint>
#include <string>

#include "generators/ym/YMGeneratorParameters.h"
#include "platform/formatters/ScaledVolumeFormatter.h"

namespace ostra {

class YM2149GeneratorParameters : public YMGeneratorParameters {
public:
    static constexpr int32_t MixerSettingCount = 4;

    // The name of a mixer setting; in grid cells its short name.
    class MixerFormatter : public StringFormatter {
    public:
        std::string Format(float value, StringFormatMode mode) const override;
    };

    static constexpr HashName Mixer{"Mixer"};
    static constexpr HashName NoiseFrequency{"NoiseFrequency"};
    static constexpr HashName EnvelopeShape{"EnvelopeShape"};
    static constexpr HashName EnvelopeAutoFrequency{"EnvelopeAutoFrequency"};
    static constexpr HashName EnvelopeAutoFrequencyOctave{"EnvelopeAutoFrequencyOctave"};
    static constexpr HashName EnvelopeManualFrequency{"EnvelopeManualFrequency"};

    static inline LocalizedString MixerLabel, MixerTooltip, NoiseFrequencyLabel, NoiseFrequencyTooltip,
        EnvelopeShapeLabel, EnvelopeShapeTooltip, EnvelopeAutoFrequencyLabel, EnvelopeAutoFrequencyTooltip,
        EnvelopeAutoFrequencyOctaveLabel, EnvelopeAutoFrequencyOctaveTooltip, EnvelopeManualFrequencyLabel,
        EnvelopeManualFrequencyTooltip;
    static inline std::array<LocalizedString, MixerSettingCount> MixerSettingsLabel;
    static inline std::array<LocalizedString, MixerSettingCount> MixerSettingsShortLabel;
    static const LocalizedTexts Texts;

    static const ScaledVolumeFormatter VolumeStepsFormatter;
    static const MixerFormatter MixerTextFormatter;

    YM2149GeneratorParameters();

private:
    void AddMixerParameter(const LocalizedString& tab, int32_t column);
    void AddNoiseFrequencyParameter(const LocalizedString& tab, int32_t column);
    void AddEnvelopeShapeParameter(const LocalizedString& tab, int32_t column);
    void AddEnvelopeAutoFrequencyParameter(const LocalizedString& tab, int32_t column);
    void AddEnvelopeAutoFrequencyOctaveParameter(const LocalizedString& tab, int32_t column);
    void AddEnvelopeManualFrequencyParameter(const LocalizedString& tab, int32_t column);
};

} // namespace ostra
