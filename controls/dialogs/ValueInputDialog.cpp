/*
 * Wraps a property dialog with a single numeric row instead of deriving from it. The constructor
 * fills the page, ShowDialogAsync hands the callback to the inner dialog, and GetValue reads the
 * field back.
 */
#include "controls/dialogs/ValueInputDialog.h"

#include <algorithm>
#include <stdexcept>

#include "controls/forms/PropertyPage.h"
#include "controls/values/NumericUpDown.h"
#include "platform/formatters/StringFormatter.h"

namespace ostra {

ValueInputDialog::ValueInputDialog(ControlWindow& win, const std::string& paramName, float val, float min, float max,
                                   const StringFormatter& fmt)
    : dialog(std::make_unique<PropertyDialog>(win, paramName, DialogDefaultDialogAtCursor, DialogWidth)),
      value(val), minValue(min), maxValue(max), formatter(&fmt)
{
    // The field itself needs an ordered range; GetValue reports an inverted one.
    PropertyPage& page = dialog->Properties();
    // The field gets the bounds sorted: min 10 and max 0 become 0 to 10, while the originals stay
    // in the members for GetValue to check.
    const int row = page.AddNumericUpDown(std::nullopt, val, std::min(min, max), std::max(min, max),
                                          fmt.InputScale(), {}, &fmt);
    field = static_cast<NumericUpDown*>(page.GetControl(row));
    page.Build();
}

ValueInputDialog::~ValueInputDialog() = default;

void ValueInputDialog::ShowDialogAsync(Dialog::CompletionCallback callback)
{
    dialog->ShowDialogAsync(std::move(callback));
}

// Text typed but not yet committed by the field counts too.
float ValueInputDialog::GetValue() const
{
    if (minValue > maxValue)
        throw std::invalid_argument("value range " + std::to_string(minValue) + ".." + std::to_string(maxValue) +
                                    " is inverted");
    // Must precede the read of Value(), or pending text would be missed. With a range of 0 to 10,
    // a field value of 12 returns 10.
    field->GetValueFromTextBox();
    return std::clamp(field->Value(), minValue, maxValue);
}

} // namespace ostra
