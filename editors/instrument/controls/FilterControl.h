#pragma once
// The response of the resonant filter effect.
#include "editors/instrument/controls/FrequencyResponseControl.h"

namespace ostra {

class FilterEffect;

class FilterControl : public FrequencyResponseControl {
public:
    FilterControl(const ControlContext& ctx, IParameterProvider* provider, const ParameterInfo& info);

protected:
    bool FillResponse(float* frequencies, float* decibels) const override;

private:
    FilterEffect* filter;
};

} // namespace ostra
