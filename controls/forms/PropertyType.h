#pragma once
// The kinds of property-page rows, their layout flags, the kinds of clicks a
// page reports and the severities of a row's warning.
#include <cstdint>

namespace ostra {

enum class PropertyType : int32_t {
    TextBox = 0,
    FileTextBox = 1,
    ColoredTextBox = 2,
    NumericUpDown = 3,
    Slider = 4,
    CheckBox = 5,
    DropDownList = 6,
    CheckBoxList = 7,
    Grid = 8,
    ColorPicker = 9,
    Label = 10,
    LinkLabel = 11,
    Button = 12,
    LargeButton = 13,
    LogTextBox = 14,
    ProgressBar = 15,
    Radio = 16,
    RadioList = 17,
    ImageBox = 18,
};

const char* PropertyTypeName(PropertyType type);

enum PropertyFlags : int32_t {
    PropertyFlagsNone = 0,
    // The label takes a line of its own; the control goes below at full width.
    PropertyForceFullWidth = 1,
    // A multi-line label, laid out like a full-width row with one more margin.
    PropertyMultiLineLabel = 2,
    // Kept on link-label rows; the layout ignores it.
    PropertyPreserveWidth = 4,
};

constexpr PropertyFlags operator|(PropertyFlags a, PropertyFlags b) { return PropertyFlags(int(a) | int(b)); }

enum class ClickType : int32_t { Left = 0, Right = 1, Double = 2, Button = 3 };

enum class CommentType : int32_t { Good = 0, Warning = 1, Error = 2 };

} // namespace ostra
