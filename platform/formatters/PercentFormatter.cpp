/*
 * Shows a fraction as a percentage, through a prepared decimal format or, when digits is zero or
 * less, as a rounded integer.
 */
#include "platform/formatters/PercentFormatter.h"

#include "platform/text/NumberFormat.h"
#include "platform/text/Rounding.h"

namespace ostra {

PercentFormatter::PercentFormatter(int digits)
    : digits_(digits), numberFormat_(digits > 0 ? "0." + std::string(static_cast<size_t>(digits), '0') : "")
{
    inputScale_ = 0.01f;
}

std::string PercentFormatter::Format(float value, StringFormatMode mode) const
{
    // For 0.125, one digit gives "12.5" and zero digits give "13", since halves round away from
    // zero.
    const std::string number = digits_ > 0 ? text::FormatNumber(value * 100.0f, numberFormat_)
                                           : std::to_string(text::RoundHalfAwayToInt(value * 100.0f));
    return mode == StringFormatMode::Edit ? number : number + "%";
}

} // namespace ostra
