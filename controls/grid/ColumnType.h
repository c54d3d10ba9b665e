#pragma once
// The kind of a grid column, which also fixes the type of its cells' values.
namespace ostra {

enum class ColumnType : int {
    CheckBox = 0,
    Radio = 1,
    Label = 2,
    Button = 3,
    DropDown = 4,
    Slider = 5,
    Image = 6,
    NumericUpDown = 7,
};

enum GridOptions : int {
    GridOptionsNone = 0,
    GridOptionsNoHeader = 1,
    GridOptionsMobileTwoColumnLayout = 2,
};

} // namespace ostra
