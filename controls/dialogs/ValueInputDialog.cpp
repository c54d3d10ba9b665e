#include "controls/dialogs/ValueInputDialog.h"

#include <algorithm>
#include <stdexcept>

#include "controls/values/NumericUpDown.h"
#include "platform/formatters/StringFormatter.h"
#include "render/DpiScaling.h"

namespace ostra {

ValueInputDialog::ValueInputDialog(ControlWindow& win, const std::string& paramName, float val, float min, float max,
                                   const StringFormatter& fmt)
    : dialog(std::make_unique<WindowDialog>(win, paramName, DialogDefaultDialogAtCursor)), value(val),
      minValue(min), maxValue(max), formatter(&fmt)
{
    WindowDialog& d = *dialog;
    d.SetInitialSize(d.Dpi().ScaleForWindow(float(DialogWidth)));
    d.InitControls();
    auto nud = std::make_unique<NumericUpDown>(d.Context(), val, std::min(min, max), std::max(min, max),
                                               fmt.InputScale(), &fmt);
    const int m = d.Margin();
    nud->Move(m, d.TitleBarHeight() + m, d.Width() - 2 * m, nud->Height());
    field = d.AddOwnedControl(std::move(nud));
    d.Resize(d.Width(), field->Bottom() + d.BottomButtonsHeight());
    d.UpdateButtonPositions();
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
    field->GetValueFromTextBox();
    return std::clamp(field->Value(), minValue, maxValue);
}

} // namespace ostra
