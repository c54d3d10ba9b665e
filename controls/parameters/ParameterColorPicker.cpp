/*
 * Shows a colour and lets the user replace it through a palette dialog placed below the control.
 * While the dialog is open, drawing takes its colour from there, but the stored value stays
 * untouched. Closing with OK and a different colour writes it once, wrapped in the transaction
 * callbacks. The dialogOpen flag, not the pointer, tells whether the palette is showing, since the
 * dialog object outlives its closing.
 */
#include "controls/parameters/ParameterColorPicker.h"

#include <algorithm>
#include <cmath>

#include "controls/parameters/ColorPickerDialog.h"
#include "model/base/Palette.h"
#include "platform/localization/LocalizedTexts.h"
#include "render/CommandList.h"
#include "render/GraphicsBase.h"
#include "render/TextFlags.h"
#include "render/Theme.h"

namespace ostra {

LocalizedString ParameterColorPicker::ChangeColorTooltip;

static const LocalizedTexts ParameterColorPickerTexts("ParameterColorPicker",
                                                      {{"ChangeColorTooltip", &ParameterColorPicker::ChangeColorTooltip}});

ParameterColorPicker::ParameterColorPicker(const ControlContext& ctx, std::string text)
    : ParameterControlBase(ctx, std::move(text))
{
    canFocus = true;
    supportsDoubleClick = true;
}

ParameterColorPicker::~ParameterColorPicker() = default;

Color ParameterColorPicker::GetValueInternal(bool fromDialog) const
{
    // Only callers that ask for the preview get the dialog's colour; transaction code passes false
    // to compare against the stored value.
    if (fromDialog && dialogOpen)
        return dialog->Color();
    if (GetValue)
        return GetValue(const_cast<ParameterColorPicker*>(this));
    // Without a source the control shows one palette colour, not a new one
    // per frame.
    if (!hasRandomColor) {
        // The cache is mutable so this const getter can fill it on first use; later calls return
        // the same colour.
        randomColor = Palette::GetRandomColor();
        hasRandomColor = true;
    }
    return randomColor;
}

void ParameterColorPicker::InvokeValueChange(Color value)
{
    if (ValueChanged)
        ValueChanged(this, value);
}

void ParameterColorPicker::SetValueWithTransaction(Color value)
{
    // Must be read before the callbacks, or the changed flag passed at the end would compare the
    // new value with itself.
    const Color old = GetValueInternal(false);
    InvokeValueChangeStart();
    InvokePreValueChange();
    InvokeValueChange(value);
    InvokePostValueChange();
    InvokeValueChangeEnd(value != old);
    MarkDirty();
}

void ParameterColorPicker::ShowColorPickerDialog()
{
    // A second click while the palette is open must not replace the dialog, because the assignment
    // below destroys the previous one.
    if (!window || dialogOpen)
        return;
    dialog = std::make_unique<ColorPickerDialog>(*window, GetValueInternal(false), GetDrawLineColor());
    const Point at = WindowPosition();
    // The height follows a 17:2 shape but is at least the row height: width 340 gives 40, while
    // width 170 gives 20 and a row of 23 wins.
    const int h = std::max(height, int(std::round(float(width) * 2.0f / 17.0f)));
    dialog->Move(at.x, at.y + height + GetTheme().MarginSmall, width, h);
    // Set before showing, so that a completion clearing the flag is not overwritten afterwards.
    dialogOpen = true;
    dialog->ShowDialogAsync([this](DialogResult result) { DialogClosed(result); });
}

void ParameterColorPicker::DialogClosed(DialogResult result)
{
    const Color chosen = dialog->Color();
    // Cleared before the value is written, so code run by the handlers sees the palette as closed.
    dialogOpen = false;
    // Choosing the colour already stored starts no transaction.
    if (result == DialogResult::OK && chosen != GetValueInternal(false))
        SetValueWithTransaction(chosen);
    MarkDirty();
}

void ParameterColorPicker::OnPointerDown(PointerEventArgs& e)
{
    if (e.Left() && !e.IsTouchEvent() && !e.Handled())
        ShowColorPickerDialog();
}

void ParameterColorPicker::OnTouchClick(PointerEventArgs&) { ShowColorPickerDialog(); }

void ParameterColorPicker::BaseTooltipChanged() { SetToolTip("<MouseLeft> " + ChangeColorTooltip.Value()); }

void ParameterColorPicker::OnRender(GraphicsBase& g)
{
    CommandList& c = g.DefaultCommandList();
    RenderAdditionalIcons(g, false);
    const ostra::Theme& theme = GetTheme();
    // Skips the body when either side is shorter than two fill radii, if the control asked for
    // that.
    if (dontDrawIfTooSmall && (width < 2 * theme.CornerRadiusFill || height < 2 * theme.CornerRadiusFill))
        return;
    // Passing true makes the row follow the colour being dragged over in the palette.
    const Color v = GetValueInternal(true);
    c.DrawText(caption, font, 0.0f, 0.0f, v, TextMiddleCenter, float(width), float(height));
    c.FillAndDrawRoundedRectangle(ClientRectangle(), theme.CornerRadius, Color::Lerp(Theme::DarkGreyColor2, v, 50), v);
    RenderAdditionalIcons(g, false);
}

} // namespace ostra
