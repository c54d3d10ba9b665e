/*
 * Turns a row type into the name that error messages show.
 */
#include "controls/forms/PropertyType.h"

namespace ostra {

const char* PropertyTypeName(PropertyType type)
{
    // Indexed by the enum's number, so the order must follow PropertyType: 8 gives "Grid". Values
    // outside the table give "Unknown".
    static const char* const names[] = {"TextBox",     "FileTextBox", "ColoredTextBox", "NumericUpDown",
                                        "Slider",      "CheckBox",    "DropDownList",   "CheckBoxList",
                                        "Grid",        "ColorPicker", "Label",          "LinkLabel",
                                        "Button",      "LargeButton", "LogTextBox",     "ProgressBar",
                                        "Radio",       "RadioList",   "ImageBox"};
    const int i = int(type);
    return i >= 0 && i < int(sizeof(names) / sizeof(names[0])) ? names[i] : "Unknown";
}

} // namespace ostra
