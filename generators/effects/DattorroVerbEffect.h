/*
 * Holds the values of one reverb and declares the shared set that describes them. Eight values are
 * stored per object, but only five have a parameter; the three diffusion values can be reached
 * only through their accessors. SerializeParameterValues is not overridden, so the base class's
 * version is the one that runs.
 */
#pragma once
// A plate reverb kept out of the effect kind table: it is never offered,
// created or loaded, and writes no values of its own.
#include <cstdint>

#include "model/instruments/Effect.h"
#include "model/instruments/EffectParameters.h"

namespace ostra {

// Labels only: unlike the sets of the other effects, this one has no tooltip texts.
class ReverbEffectParameters : public EffectParameters {
public:
    ReverbEffectParameters();

    static constexpr HashName Mix{"Mix"};
    static constexpr HashName Decay{"Decay"};
    static constexpr HashName Damping{"Damping"};
    static constexpr HashName PreDelay{"PreDelay"};
    static constexpr HashName PreFilter{"PreFilter"};

    static inline LocalizedString MixLabel, DecayLabel, DampingLabel, PreDelayLabel, PreFilterLabel;
    static const LocalizedTexts Texts;
};

class DattorroVerbEffect : public Effect {
public:
    DattorroVerbEffect() = default;
    DattorroVerbEffect(ostra::Channel* channel, int32_t id) : Effect(channel, id) {}

    static ReverbEffectParameters& StaticParameters();
    // A const effect still hands out a mutable set, and a change made through it is seen by all
    // reverbs, because the set belongs to none of them.
    ParameterSet& Parameters() const override { return StaticParameters(); }
    HashName TypeName() const override;
    int32_t NativeType() const override;

    float Mix() const { return mix_; }
    // Stored without a check, as in the other setters here; the range 0 to 1 is stated only in the
    // parameter set.
    void SetMix(float value) { mix_ = value; }
    float PreDelay() const { return preDelay_; }
    void SetPreDelay(float value) { preDelay_ = value; }
    float PreFilter() const { return preFilter_; }
    void SetPreFilter(float value) { preFilter_ = value; }
    // The input diffusions have no row in the parameter table, so they keep their starting values
    // unless code sets them.
    float InputDiffusion1() const { return inputDiffusion1_; }
    void SetInputDiffusion1(float value) { inputDiffusion1_ = value; }
    float InputDiffusion2() const { return inputDiffusion2_; }
    void SetInputDiffusion2(float value) { inputDiffusion2_ = value; }
    float Decay() const { return decay_; }
    void SetDecay(float value) { decay_ = value; }
    float DecayDiffusion() const { return decayDiffusion_; }
    void SetDecayDiffusion(float value) { decayDiffusion_ = value; }
    float Damping() const { return damping_; }
    void SetDamping(float value) { damping_ = value; }

private:
    float mix_ = 1.0f / 3.0f;
    float preDelay_ = 0.1f;
    float preFilter_ = 0.7f;
    float inputDiffusion1_ = 0.75f;
    float inputDiffusion2_ = 0.625f;
    float decay_ = 0.4f;
    float decayDiffusion_ = 0.7f;
    float damping_ = 0.05f;
};

} // namespace ostra
