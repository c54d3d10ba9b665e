/*
 * Wraps a colour picker that fills the dialog and records the latest colour it reports. Each
 * change only updates the stored colour; releasing the pointer or tapping closes the dialog with
 * OK, after which the owner reads the colour back.
 */
#include "controls/parameters/ColorPickerDialog.h"

#include <algorithm>

#include "controls/widgets/ColorPicker.h"
#include "render/Theme.h"

namespace ostra {

// The type is written ostra::Color because the class has a method named Color that hides it.
ColorPickerDialog::ColorPickerDialog(ControlWindow& window, ostra::Color initial, ostra::Color lineColor)
    : Dialog(window, DialogFade | DialogCloseIfClickOutside | DialogCloseOnResize), color(initial)
{
    SetClipRegionRoundedCorners(GetTheme().CornerRadius, RoundedRectangleSides::AllSides,
                                RoundedCornerColors(lineColor), RoundedClipRegionOption::Outline);
    Resize(400, 50);
    picker = AddOwnedControl(std::make_unique<ColorPicker>(Context(), initial, false));
    // Uses the size set by Resize just above; the anchors then let the picker follow later
    // resizes.
    picker->Move(0, 0, std::max(1, width), std::max(1, height));
    picker->SetAnchor(AnchorAll);
    picker->ColorChanged.Subscribe([this](ColorPicker*, ostra::Color value) { ColorPicker_ColorChanged(value); });
    picker->PointerUp.Subscribe([this](Control*, PointerEventArgs&) { ColorPicker_PointerUp(); });
    picker->TouchClick.Subscribe([this](Control*, PointerEventArgs&) { ColorPicker_PointerUp(); });
}

void ColorPickerDialog::ColorPicker_ColorChanged(ostra::Color value)
{
    color = value;
    MarkDirty();
}

void ColorPickerDialog::ColorPicker_PointerUp()
{
    // The first result stands: a release that follows another close must not close again.
    if (GetDialogResult() == DialogResult::None)
        Close(DialogResult::OK);
}

} // namespace ostra
