/*
 * Scales semitones by 100 and rounds to a whole number before choosing the text.
 */
#include "platform/formatters/CentsFormatter.h"

#include "platform/text/NumberFormat.h"
#include "platform/text/Rounding.h"

namespace ostra {

std::string CentsFormatter::Format(float value, StringFormatMode mode) const
{
    const int64_t cents = text::RoundHalfAwayToInt(value * 100.0f);
    if (mode == StringFormatMode::Edit)
        return std::to_string(cents);
    // A value of 0.07 gives "+7c" for Grid and "+7 Cents" for Display, but "7" for Edit.
    const std::string signedCents = text::FormatNumber(cents, "+0;-#");
    return signedCents + (mode == StringFormatMode::Grid ? "c" : " Cents");
}

} // namespace ostra
