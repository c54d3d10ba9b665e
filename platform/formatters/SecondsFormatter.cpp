/*
 * Chooses between seconds and milliseconds by size, and between full and compact localized texts
 * by the constructor's flag.
 */
#include "platform/formatters/SecondsFormatter.h"

#include "platform/text/NumberFormat.h"
#include "platform/text/Rounding.h"

namespace ostra {

const LocalizedTexts SecondsFormatter::Texts{"SecondsFormatter",
                                             {{"SecondFormat", &SecondFormat},
                                              {"MillisecondFormat", &MillisecondFormat},
                                              {"SecondCompactFormat", &SecondCompactFormat},
                                              {"MillisecondCompactFormat", &MillisecondCompactFormat}}};

std::string SecondsFormatter::Format(float value, StringFormatMode mode) const
{
    // Edit text stays in seconds even for short times, because TryParse reads its input as
    // seconds.
    if (mode == StringFormatMode::Edit)
        return text::FormatNumber(value, "N3");
    const float milliseconds = text::RoundHalfEven(value * 1000.0f);
    // Comparing the rounded count avoids a text of 1000 milliseconds: 0.9996 rounds to 1000 and
    // takes the seconds branch.
    if (milliseconds >= 1000.0f) {
        const std::string seconds = text::FormatNumber(value, compact_ ? "g" : "n3");
        return (compact_ ? SecondCompactFormat : SecondFormat).Format(seconds);
    }
    return (compact_ ? MillisecondCompactFormat : MillisecondFormat).Format(text::SaturatingToInt32(milliseconds));
}

} // namespace ostra
