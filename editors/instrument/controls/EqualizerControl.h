/*
 * Specialises FrequencyResponseControl for one kind of effect by overriding just the step that
 * fills in frequencies and decibels.
 */
#pragma once
// The response of the three-band equalizer.
#include "editors/instrument/controls/FrequencyResponseControl.h"

namespace ostra {

class EqualizerEffect;

class EqualizerControl : public FrequencyResponseControl {
public:
    EqualizerControl(const ControlContext& ctx, IParameterProvider* provider, const ParameterInfo& info);

protected:
    bool FillResponse(float* frequencies, float* decibels) const override;

private:
    // Null when the provider is not an equalizer.
    EqualizerEffect* equalizer;
};

} // namespace ostra
