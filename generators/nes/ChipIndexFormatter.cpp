/*
 * Turns a float parameter value into text in two steps: Format rounds it to an index, then returns
 * either the plain number or the subclass's Label. Subclasses usually build that label with
 * FromTable.
 */
#include "generators/nes/ChipIndexFormatter.h"

#include "platform/text/Rounding.h"

namespace ostra {

int32_t ChipIndexFormatter::IndexOf(float value)
{
    // 1.5 gives 2 and -1.5 gives -2.
    return text::RoundHalfAwayToInt(value);
}

std::string ChipIndexFormatter::Format(float value, StringFormatMode mode) const
{
    const int32_t index = IndexOf(value);
    // Edit text skips the labels, so the user edits the number itself.
    if (mode == StringFormatMode::Edit)
        return std::to_string(index);
    return Label(index, mode);
}

std::string ChipIndexFormatter::FromTable(std::span<const char* const> labels, int32_t index)
{
    if (index < 0 || size_t(index) >= labels.size())
        return std::to_string(index);
    return labels[size_t(index)];
}

std::string ChipIndexFormatter::FromTable(std::span<const LocalizedString> labels, int32_t index)
{
    // With two labels, index 1 gives the second and index 2 gives "2". The text is read on each
    // call and not cached here.
    if (index < 0 || size_t(index) >= labels.size())
        return std::to_string(index);
    return labels[size_t(index)].Value();
}

} // namespace ostra
