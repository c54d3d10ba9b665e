#pragma once
// One column of a grid: header text, kind, share of the width, and the
// kind's extras (drop-down choices, numeric bounds, value formatter).
#include <functional>
#include <string>
#include <vector>

#include "controls/grid/ColumnType.h"

namespace ostra {

using NumberFormatter = std::function<std::string(double)>;

// The number's shortest general text form.
std::string DefaultFormat(double value);

class ColumnDesc {
public:
    ColumnDesc() = default;
    ColumnDesc(std::string name, float width, ColumnType type = ColumnType::Label);
    ColumnDesc(std::string name, float width, std::vector<std::string> dropDownValues);
    ColumnDesc(std::string name, float width, int minValue, int maxValue);
    ColumnDesc(std::string name, float width, int minValue, int maxValue, NumberFormatter formatter);

    std::string Name;
    bool Enabled = true;
    bool Ellipsis = false;
    float Width = 0.0f;
    ColumnType Type = ColumnType::Label;
    std::vector<std::string> DropDownValues;
    NumberFormatter Formatter = DefaultFormat;
    int MinValue = 0;
    int MaxValue = 0;
};

} // namespace ostra
