/*
 * Supplies an equalizer's curve to FrequencyResponseControl by passing the settings of its three
 * bands to the core library, which writes the result into the caller's arrays.
 */
#include "editors/instrument/controls/EqualizerControl.h"

#include "generators/effects/EqualizerEffect.h"
#include "ostracore/binding/OstraCore.h"

namespace ostra {

EqualizerControl::EqualizerControl(const ControlContext& ctx, IParameterProvider* provider, const ParameterInfo&)
    : FrequencyResponseControl(ctx, provider), equalizer(dynamic_cast<EqualizerEffect*>(provider))
{
}

bool EqualizerControl::FillResponse(float* frequencies, float* decibels) const
{
    // False means that neither array was written.
    if (!equalizer)
        return false;
    const EqualizerEffect& e = *equalizer;
    // NumPoints is the count for both arrays, so each must have room for that many floats.
    OstraCore::GetEqualizerFrequencyResponse(e.Bass(), e.BassFrequency(), e.BassQ(), e.Mid(), e.MidFrequency(),
                                             e.MidQ(), e.Treble(), e.TrebleFrequency(), e.TrebleQ(), NumPoints,
                                             frequencies, decibels);
    return true;
}

} // namespace ostra
