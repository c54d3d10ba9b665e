/*
 * Writes the number with three decimals and lets a localized text add the unit outside Edit mode.
 */
#include "platform/formatters/FrequencyFloatFormatter.h"

#include "platform/text/NumberFormat.h"

namespace ostra {

const LocalizedTexts FrequencyFloatFormatter::Texts{"FrequencyFloatFormatter", {{"HertzLabel", &HertzLabel}}};

std::string FrequencyFloatFormatter::Format(float value, StringFormatMode mode) const
{
    const std::string number = text::FormatNumber(value, "0.000");
    if (mode == StringFormatMode::Edit)
        return number;
    // The label receives finished text, so the decimals are settled before localization.
    return HertzLabel.Format(number);
}

} // namespace ostra
