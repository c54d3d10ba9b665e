#pragma once
// Shows a chip setting that is an index (a duty cycle, a noise mode) by its
// label, and by the bare number in an edit box. The value is first rounded
// half away from zero to the index.
#include <cstdint>
#include <span>
#include <string>

#include "platform/formatters/StringFormatter.h"
#include "platform/localization/LocalizedString.h"

namespace ostra {

class ChipIndexFormatter : public StringFormatter {
public:
    std::string Format(float value, StringFormatMode mode) const override;

    static int32_t IndexOf(float value);

protected:
    // The display or grid label of an index.
    virtual std::string Label(int32_t index, StringFormatMode mode) const = 0;

    // The table's entry; an index outside the table (a stored value the
    // setters never produce) shows as its number.
    static std::string FromTable(std::span<const char* const> labels, int32_t index);
    static std::string FromTable(std::span<const LocalizedString> labels, int32_t index);
};

} // namespace ostra
