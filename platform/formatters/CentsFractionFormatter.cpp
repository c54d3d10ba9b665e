/*
 * Formats the cents once, then adds the unit that the mode calls for.
 */
#include "platform/formatters/CentsFractionFormatter.h"

#include "platform/text/NumberFormat.h"

namespace ostra {

std::string CentsFractionFormatter::Format(float value, StringFormatMode mode) const
{
    // The sign stays even in Edit text: -0.125 gives "-12.50", and Grid adds "c".
    const std::string cents = text::FormatNumber(value * 100.0f, "+0.00;-0.00;+0.00");
    switch (mode) {
    case StringFormatMode::Edit:
        return cents;
    case StringFormatMode::Grid:
        return cents + "c";
    default:
        return cents + " Cents";
    }
}

} // namespace ostra
