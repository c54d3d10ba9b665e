/*
 * Keeps the values of one bit crusher apart from the description of its parameters. Each effect
 * object holds its own rate, depth and mix, while the parameter set returned by StaticParameters
 * is shared and reaches those values through bound getters and setters.
 */
#pragma once
// Lowers the sample rate and the bit depth of the sound.
#include <cstdint>

#include "model/instruments/Effect.h"
#include "model/instruments/EffectParameters.h"

namespace ostra {

class BitCrusherEffectParameters : public EffectParameters {
public:
    BitCrusherEffectParameters();

    static constexpr HashName Control{"Control"};
    static constexpr HashName SampleRate{"SampleRate"};
    static constexpr HashName BitDepth{"BitDepth"};
    static constexpr HashName Mix{"Mix"};

    static inline LocalizedString SampleRateLabel, SampleRateTooltip, BitDepthLabel, BitDepthTooltip, MixLabel,
        MixTooltip;
    static const LocalizedTexts Texts;
};

class BitCrusherEffect : public Effect {
public:
    BitCrusherEffect() = default;
    BitCrusherEffect(ostra::Channel* channel, int32_t id) : Effect(channel, id) {}

    static BitCrusherEffectParameters& StaticParameters();
    ParameterSet& Parameters() const override { return StaticParameters(); }
    HashName TypeName() const override;
    int32_t NativeType() const override;
    void SerializeParameterValues(ProjectBuffer& buffer) override;

    // In hertz.
    int32_t SampleRate() const { return sampleRate_; }
    // Stored as given: the range 1 to 16000 is stated only for the slider, so other callers must
    // keep to it themselves.
    void SetSampleRate(int32_t value) { sampleRate_ = value; }
    int32_t BitDepth() const { return bitDepth_; }
    void SetBitDepth(int32_t value) { bitDepth_ = value; }
    float Mix() const { return mix_; }
    void SetMix(float value) { mix_ = value; }

private:
    // These starting values equal the slider defaults in BitCrusherEffectParameters; change both
    // together.
    int32_t sampleRate_ = 8000;
    int32_t bitDepth_ = 8;
    float mix_ = 1.0f;
};

} // namespace ostra
