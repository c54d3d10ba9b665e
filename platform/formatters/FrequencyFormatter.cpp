/*
 * Rounds to whole hertz and adds a localized unit; the Max variant replaces zero with its own
 * label and leaves the rest to its base.
 */
#include "platform/formatters/FrequencyFormatter.h"

#include "platform/text/Rounding.h"

namespace ostra {

const LocalizedTexts FrequencyFormatter::Texts{"FrequencyFormatter", {{"HertzLabel", &HertzLabel}}};
const LocalizedTexts FrequencyMaxFormatter::Texts{"FrequencyMaxFormatter", {{"MaxLabel", &MaxLabel}}};

std::string FrequencyFormatter::Format(float value, StringFormatMode mode) const
{
    const int32_t hertz = text::RoundHalfAwayToInt(value);
    if (mode == StringFormatMode::Edit)
        return std::to_string(hertz);
    return HertzLabel.Format(hertz);
}

float FrequencyFormatter::Quantize(float value) const { return text::RoundHalfEven(value); }

std::string FrequencyMaxFormatter::Format(float value, StringFormatMode mode) const
{
    // The test is on the unrounded value, so 0.3 shows as 0 hertz, not as the label. Edit keeps
    // "0", which TryParse can read back.
    if (mode != StringFormatMode::Edit && value == 0.0f)
        return MaxLabel.Value();
    return FrequencyFormatter::Format(value, mode);
}

} // namespace ostra
