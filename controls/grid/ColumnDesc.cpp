/*
 * Builds column descriptions, where the extra arguments decide the kind: choices make a drop-down,
 * bounds a numeric column, bounds plus formatter a slider.
 */
#include "controls/grid/ColumnDesc.h"

#include <charconv>

namespace ostra {

std::string DefaultFormat(double value)
{
    // The longest shortest-form double takes 24 characters, so this always fits; to_chars writes
    // no terminator, hence the end pointer.
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

// Check box and image columns drop the given width because the grid's layout sizes them itself.
ColumnDesc::ColumnDesc(std::string name, float width, ColumnType type)
    : Name(std::move(name)), Width(type == ColumnType::CheckBox || type == ColumnType::Image ? 0.0f : width),
      Type(type)
{
}

ColumnDesc::ColumnDesc(std::string name, float width, std::vector<std::string> dropDownValues)
    : Name(std::move(name)), Width(width), Type(ColumnType::DropDown), DropDownValues(std::move(dropDownValues))
{
}

ColumnDesc::ColumnDesc(std::string name, float width, int minValue, int maxValue)
    : Name(std::move(name)), Width(width), Type(ColumnType::NumericUpDown), MinValue(minValue), MaxValue(maxValue)
{
}

ColumnDesc::ColumnDesc(std::string name, float width, int minValue, int maxValue, NumberFormatter formatter)
    : Name(std::move(name)), Width(width), Type(ColumnType::Slider), Formatter(std::move(formatter)),
      MinValue(minValue), MaxValue(maxValue)
{
}

} // namespace ostra
