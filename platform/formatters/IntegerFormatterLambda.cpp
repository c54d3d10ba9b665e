/*
 * Converts the value to an int and picks a caller's function by mode.
 */
#include "platform/formatters/IntegerFormatterLambda.h"

#include "platform/text/Rounding.h"

namespace ostra {

std::string IntegerFormatterLambda::Format(float value, StringFormatMode mode) const
{
    const int integer = text::SaturatingToInt32(value);
    // Grid shares the Edit path, as does Display when display_ is empty.
    if (mode == StringFormatMode::Display && display_)
        return display_(integer);
    return edit_ ? edit_(integer) : std::to_string(integer);
}

} // namespace ostra
