/*
 * Rounds the pan to a whole percentage and, for Display, adds a localized side name chosen from
 * that rounded number.
 */
#include "platform/formatters/PanFormatter.h"

#include "platform/text/Rounding.h"

namespace ostra {

const LocalizedTexts PanFormatter::Texts{
    "PanFormatter", {{"CenterLabel", &CenterLabel}, {"LeftLabel", &LeftLabel}, {"RightLabel", &RightLabel}}};

std::string PanFormatter::Format(float value, StringFormatMode mode) const
{
    const int32_t percent = text::RoundHalfAwayToInt(value * 100.0f);
    const std::string number = std::to_string(percent);
    switch (mode) {
    case StringFormatMode::Edit:
        return number;
    case StringFormatMode::Grid:
        return number + "%";
    default: {
        // Using percent, not value, keeps number and side in step: -0.004 rounds to 0 and gets the
        // center label.
        const LocalizedString& side = percent < 0 ? LeftLabel : percent == 0 ? CenterLabel : RightLabel;
        return number + "% (" + side.Value() + ")";
    }
    }
}

} // namespace ostra
