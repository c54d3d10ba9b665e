/*
 * Keeps a pan position and the mode that says how it is applied, and declares the parameter set
 * that exposes both. The mode is stored as a number, so the values in PanModeType must not be
 * renumbered once projects have been saved.
 */
#pragma once
// Moves the sound between left and right, as balance or as pan.
#include <cstdint>

#include "generators/effects/PanModeType.h"
#include "model/instruments/Effect.h"
#include "model/instruments/EffectParameters.h"

namespace ostra {

class PanEffectParameters : public EffectParameters {
public:
    PanEffectParameters();

    static constexpr HashName Pan{"Pan"};
    static constexpr HashName PanMode{"PanMode"};

    static inline LocalizedString PanLabel, PanTooltip, PanModeLabel, PanModeTooltip;
    static const LocalizedTexts Texts;
};

class PanEffect : public Effect {
public:
    PanEffect() = default;
    PanEffect(ostra::Channel* channel, int32_t id) : Effect(channel, id) {}

    static PanEffectParameters& StaticParameters();
    ParameterSet& Parameters() const override { return StaticParameters(); }
    HashName TypeName() const override;
    int32_t NativeType() const override;
    void SerializeParameterValues(ProjectBuffer& buffer) override;

    float Pan() const { return pan_; }
    void SetPan(float value) { pan_ = value; }
    // A PanModeType value.
    int32_t Mode() const { return mode_; }
    // Stored unchecked; the value should be below PanModeType::Count and not negative.
    void SetMode(int32_t value) { mode_ = value; }

private:
    // Centred, in the slider's range of -1 to 1.
    float pan_ = 0.0f;
    int32_t mode_ = PanModeType::Balance;
};

} // namespace ostra
