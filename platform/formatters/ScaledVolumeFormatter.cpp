/*
 * Maps between a fraction and whole steps, giving the same text in each mode.
 */
#include "platform/formatters/ScaledVolumeFormatter.h"

#include "platform/text/Rounding.h"

namespace ostra {

ScaledVolumeFormatter::ScaledVolumeFormatter(int scale) : scale_(scale)
{
    allowDecimals_ = false;
    // The scale must not be 0. With 15, a typed "7" becomes 7/15, which Format shows as "7".
    inputScale_ = 1.0f / static_cast<float>(scale);
}

std::string ScaledVolumeFormatter::Format(float value, StringFormatMode) const
{
    return std::to_string(text::RoundHalfAwayToInt(value * static_cast<float>(scale_)));
}

float ScaledVolumeFormatter::Quantize(float value) const
{
    return text::RoundHalfEven(static_cast<float>(scale_) * value) * (1.0f / static_cast<float>(scale_));
}

} // namespace ostra
