/*
 * Turns typed text into a stored value: parse, scale to the parameter's unit, then round through
 * the virtual Quantize, with a finite check before and after.
 */
#include "platform/formatters/StringFormatter.h"

#include <cmath>
#include <optional>

#include "platform/text/NumberParse.h"
#include "platform/text/Rounding.h"

namespace ostra {
namespace {

// Expects at least one slash, which TryParse has checked; a second one is refused.
std::optional<float> ParseFraction(std::string_view text)
{
    const size_t slash = text.find('/');
    if (text.find('/', slash + 1) != std::string_view::npos)
        return std::nullopt;
    const auto numerator = text::ParseInvariantFloat(text.substr(0, slash));
    const auto denominator = text::ParseInvariantFloat(text.substr(slash + 1));
    if (!numerator || !denominator)
        return std::nullopt;
    // A zero denominator gives infinity or NaN here, which TryParse then rejects.
    return *numerator / *denominator;
}

} // namespace

bool StringFormatter::TryParse(std::string_view text, float& value) const
{
    value = 0.0f;
    const bool isFraction = allowDecimals_ && text.find('/') != std::string_view::npos;
    const std::optional<float> parsed = isFraction ? ParseFraction(text) : text::ParseInvariantFloat(text);
    if (!parsed || !std::isfinite(*parsed))
        return false;
    const float quantized = Quantize(*parsed * inputScale_);
    if (!std::isfinite(quantized))
        return false;
    value = quantized;
    return true;
}

float StringFormatter::QuantizeToDecimals(float value, int digits)
{
    // The negated test also catches NaN, which is returned unchanged.
    if (!(std::fabs(value) < 1e8f))
        return value;
    const float scale = std::pow(10.0f, static_cast<float>(digits));
    return text::RoundHalfEven(value * scale) / scale;
}

float StringFormatter::QuantizePercent(float value)
{
    // For example, 0.1234567 becomes 12.34567 percent, then 12.346, then 0.12346.
    return QuantizeToDecimals(value * 100.0f, 3) / 100.0f;
}

} // namespace ostra
