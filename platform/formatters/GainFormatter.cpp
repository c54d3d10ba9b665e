/*
 * Shows a gain of 0.5 as "50%" in a grid cell and "50% (-6.0 dB)" on a label, while Edit text has
 * three decimals and no unit.
 */
#include "platform/formatters/GainFormatter.h"

#include <algorithm>
#include <cmath>

#include "platform/text/CompositeFormat.h"
#include "platform/text/NumberFormat.h"
#include "platform/text/Rounding.h"

namespace ostra {

std::string GainFormatter::Format(float value, StringFormatMode mode) const
{
    if (mode == StringFormatMode::Edit)
        return text::FormatNumber(value * 100.0f, "N3");
    const int32_t percent = text::RoundHalfAwayToInt(value * 100.0f);
    if (mode == StringFormatMode::Grid)
        return std::to_string(percent) + "%";
    // The floor of 0.001 keeps the logarithm finite for a zero or negative gain, so the reading
    // stops at -60 dB.
    const float decibels = 20.0f * std::log10(std::max(value, 0.001f));
    const text::FormatArg args[] = {percent, decibels};
    return *text::TryFormatComposite("{0}% ({1:+0.0;-0.0} dB)", args);
}

} // namespace ostra
