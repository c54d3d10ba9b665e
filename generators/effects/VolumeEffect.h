/*
 * Keeps one linear gain and declares the parameter set that shows it as a slider. The effect owns
 * the value; the set, reached through Parameters(), is common to all volume effects.
 */
#pragma once
// A gain stage.
#include <cstdint>

#include "model/instruments/Effect.h"
#include "model/instruments/EffectParameters.h"

namespace ostra {

class VolumeEffectParameters : public EffectParameters {
public:
    VolumeEffectParameters();

    static constexpr HashName Volume{"Volume"};

    static inline LocalizedString VolumeLabel, VolumeTooltip;
    static const LocalizedTexts Texts;
};

class VolumeEffect : public Effect {
public:
    VolumeEffect() = default;
    VolumeEffect(ostra::Channel* channel, int32_t id) : Effect(channel, id) {}

    static VolumeEffectParameters& StaticParameters();
    ParameterSet& Parameters() const override { return StaticParameters(); }
    HashName TypeName() const override;
    int32_t NativeType() const override;
    void SerializeParameterValues(ProjectBuffer& buffer) override;

    float Volume() const { return volume_; }
    // Does not clamp; the 0 to 2 range belongs to the slider.
    void SetVolume(float value) { volume_ = value; }

private:
    // Unity, the same as the slider's default.
    float volume_ = 1.0f;
};

} // namespace ostra
