/*
 * Keeps the settings of one equalizer effect and declares the parameter set that describes them.
 * The values live in the effect object, while keys and texts live once in the set, so any number
 * of equalizers share one description. Parameters() gives generic code that shared set; typed code
 * goes straight to the accessors. The setters store what they get, so keeping a value in range is
 * up to the caller.
 */
#pragma once
// A three-band equalizer; each band has a linear gain (1 is unity), a
// centre frequency and a Q.
#include <cstdint>

#include "model/instruments/Effect.h"
#include "model/instruments/EffectParameters.h"

namespace ostra {

// Describes the equalizer's parameters and holds no value of any single effect. The HashName
// constants are the keys by which a parameter is identified, so two of them must not share a
// string.
class EqualizerEffectParameters : public EffectParameters {
public:
    EqualizerEffectParameters();

    static constexpr HashName EqualizerControl{"EqualizerControl"};
    static constexpr HashName Bass{"Bass"};
    static constexpr HashName Mid{"Mid"};
    static constexpr HashName Treble{"Treble"};
    static constexpr HashName Mix{"Mix"};
    static constexpr HashName BassFreq{"BassFreq"};
    static constexpr HashName MidFreq{"MidFreq"};
    static constexpr HashName TrebleFreq{"TrebleFreq"};
    static constexpr HashName BassQ{"BassQ"};
    static constexpr HashName MidQ{"MidQ"};
    static constexpr HashName TrebleQ{"TrebleQ"};

    // Inline statics, so the header itself defines them and each text exists once in the program
    // however many sources include it.
    static inline LocalizedString EqualizerControlTooltip, BassLabel, BassTooltip, MidLabel, MidTooltip,
        TrebleLabel, TrebleTooltip, MixLabel, MixTooltip, BassFreqLabel, BassFreqTooltip, MidFreqLabel,
        MidFreqTooltip, TrebleFreqLabel, TrebleFreqTooltip, BassQLabel, BassQTooltip, MidQLabel, MidQTooltip,
        TrebleQLabel, TrebleQTooltip;
    static inline LocalizedString AdvancedTabLabel;
    // Only declared here; being const but not inline, it needs exactly one definition in a source
    // file.
    static const LocalizedTexts Texts;
};

class EqualizerEffect : public Effect {
public:
    EqualizerEffect() = default;
    // The base takes the channel and the id; the member initializers below supply the starting
    // values, as they do for the default constructor.
    EqualizerEffect(ostra::Channel* channel, int32_t id) : Effect(channel, id) {}

    static EqualizerEffectParameters& StaticParameters();
    // A const method can return a mutable set here because the set belongs to the type, not to
    // this object.
    ParameterSet& Parameters() const override { return StaticParameters(); }
    HashName TypeName() const override;
    int32_t NativeType() const override;
    void SerializeParameterValues(ProjectBuffer& buffer) override;

    float Bass() const { return bass_; }
    void SetBass(float value) { bass_ = value; }
    float BassFrequency() const { return bassFreq_; }
    void SetBassFrequency(float value) { bassFreq_ = value; }
    float BassQ() const { return bassQ_; }
    void SetBassQ(float value) { bassQ_ = value; }
    float Mid() const { return mid_; }
    void SetMid(float value) { mid_ = value; }
    float MidFrequency() const { return midFreq_; }
    void SetMidFrequency(float value) { midFreq_ = value; }
    float MidQ() const { return midQ_; }
    void SetMidQ(float value) { midQ_ = value; }
    float Treble() const { return treble_; }
    void SetTreble(float value) { treble_ = value; }
    float TrebleFrequency() const { return trebleFreq_; }
    void SetTrebleFrequency(float value) { trebleFreq_ = value; }
    float TrebleQ() const { return trebleQ_; }
    void SetTrebleQ(float value) { trebleQ_ = value; }
    float Mix() const { return mix_; }
    void SetMix(float value) { mix_ = value; }

private:
    // Gains are linear factors, so 1 is 0 dB and 2 would be about +6 dB. All three bands start at
    // unity.
    float bass_ = 1.0f;
    // The default centres lie a decade apart: 100, 1000 and 10000.
    float bassFreq_ = 100.0f;
    float bassQ_ = 1.0f;
    float mid_ = 1.0f;
    float midFreq_ = 1000.0f;
    float midQ_ = 1.0f;
    float treble_ = 1.0f;
    float trebleFreq_ = 10000.0f;
    float trebleQ_ = 1.0f;
    float mix_ = 1.0f;
};

} // namespace ostra
