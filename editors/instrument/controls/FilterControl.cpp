/*
 * Supplies a filter effect's curve to FrequencyResponseControl by passing its type, frequency and
 * Q to the core library, which writes into the caller's arrays. For another kind of provider it
 * returns false and writes nothing.
 */
#include "editors/instrument/controls/FilterControl.h"

#include "generators/effects/FilterEffect.h"
#include "ostracore/binding/OstraCore.h"

namespace ostra {

FilterControl::FilterControl(const ControlContext& ctx, IParameterProvider* provider, const ParameterInfo&)
    : FrequencyResponseControl(ctx, provider), filter(dynamic_cast<FilterEffect*>(provider))
{
}

bool FilterControl::FillResponse(float* frequencies, float* decibels) const
{
    if (!filter)
        return false;
    // The effect's mode value is converted to an index first, as the index is what gets passed on.
    OstraCore::GetFilterFrequencyResponse(FilterType::GetIndexForName(int32_t(filter->FilterMode())),
                                          filter->FilterFrequency(), filter->FilterQ(), NumPoints, frequencies,
                                          decibels);
    return true;
}

} // namespace ostra
