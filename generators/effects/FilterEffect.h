/*
 * Keeps one filter's mode, cutoff, resonance and mix, and declares the parameter set through which
 * they are shown and edited. The mode is held as a name hash instead of a list position, so
 * reordering FilterType::Names does not alter a saved filter.
 */
#pragma once
// One resonant filter whose shape is chosen from FilterType.
#include <cstdint>

#include "generators/effects/FilterType.h"
#include "generators/effects/ResonantFilterParameters.h"
#include "model/instruments/Effect.h"

namespace ostra {

// The keys of the cutoff and resonance come from the base; only the mode, the mix and the custom
// control add their own here.
class FilterEffectParameters : public ResonantFilterParameters {
public:
    FilterEffectParameters();

    static constexpr HashName FilterControl{"FilterControl"};
    static constexpr HashName FilterMode{"FilterMode"};
    static constexpr HashName Mix{"Mix"};

    static inline LocalizedString FilterModeLabel, FilterModeTooltip, FilterFreqLabel, FilterFreqTooltip,
        FilterQLabel, FilterQTooltip, MixLabel, MixTooltip;
    static const LocalizedTexts Texts;
};

class FilterEffect : public Effect {
public:
    FilterEffect() = default;
    FilterEffect(ostra::Channel* channel, int32_t id) : Effect(channel, id) {}

    static FilterEffectParameters& StaticParameters();
    ParameterSet& Parameters() const override { return StaticParameters(); }
    HashName TypeName() const override;
    int32_t NativeType() const override;
    void SerializeParameterValues(ProjectBuffer& buffer) override;

    // A FilterType name; a stored hash that names no filter is kept as it is.
    HashName FilterMode() const { return filterMode_; }
    // Takes any hash without a check. The list binding passes only entries of FilterType::Names.
    void SetFilterMode(HashName value) { filterMode_ = value; }
    float FilterFrequency() const { return filterFreq_; }
    void SetFilterFrequency(float value) { filterFreq_ = value; }
    float FilterQ() const { return filterQ_; }
    void SetFilterQ(float value) { filterQ_ = value; }
    float Mix() const { return mix_; }
    void SetMix(float value) { mix_ = value; }

private:
    HashName filterMode_ = FilterType::Lowpass;
    // Cutoff and resonance start at the same values as the defaults of the shared sliders, 2000
    // and 1.
    float filterFreq_ = 2000.0f;
    float filterQ_ = 1.0f;
    float mix_ = 1.0f;
};

} // namespace ostra
