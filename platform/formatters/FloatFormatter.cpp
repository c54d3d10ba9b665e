/*
 * Builds a number format once from the digit count, then uses it for each Format call, while
 * Quantize rounds values to the same count.
 */
#include "platform/formatters/FloatFormatter.h"

#include <cmath>
#include <stdexcept>

#include "platform/text/NumberFormat.h"
#include "platform/text/Rounding.h"

namespace ostra {
namespace {

// The limit is checked on use, not in the constructor: a formatter with 7 digits can be built, but
// its first Format or Quantize throws.
constexpr int kMaxDigits = 6;

// With 2 digits, -0.004 scales to -0.4 and rounds to zero.
bool RoundsToZero(float value, int digits)
{
    const float scale = std::pow(10.0f, static_cast<float>(digits));
    return std::fabs(value) < 1e8f && text::RoundHalfAway(value * scale) == 0.0f;
}

} // namespace

FloatFormatter::FloatFormatter(int digits, std::string suffix)
    : digits_(digits), suffix_(std::move(suffix)),
      numberFormat_(digits < 0 ? "G" : "0." + std::string(static_cast<size_t>(digits), '0'))
{
    // Without decimals, TryParse no longer accepts fractions such as "1/2".
    allowDecimals_ = digits != 0;
}

void FloatFormatter::CheckDigits() const
{
    if (digits_ > kMaxDigits)
        throw std::out_of_range("digits");
}

std::string FloatFormatter::Format(float value, StringFormatMode mode) const
{
    CheckDigits();
    // A small negative value would otherwise show as "-0.00".
    if (mode != StringFormatMode::Edit && digits_ >= 0 && RoundsToZero(value, digits_))
        value = 0.0f;
    std::string textValue = text::FormatNumber(value, numberFormat_);
    if (mode == StringFormatMode::Display)
        textValue += suffix_;
    return textValue;
}

float FloatFormatter::Quantize(float value) const
{
    CheckDigits();
    if (digits_ < 0)
        return value;
    return QuantizeToDecimals(value, digits_);
}

} // namespace ostra
