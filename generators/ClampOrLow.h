#pragma once
// A clamp for the kinds' setters that NaN cannot pass: std::clamp would let
// it through to the voice, so it takes the lower bound.
#include <algorithm>
#include <cmath>

namespace ostra {

inline float ClampOrLow(float value, float low, float high)
{
    return std::isnan(value) ? low : std::clamp(value, low, high);
}

} // namespace ostra
