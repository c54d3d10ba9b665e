#pragma once
// The palette grid of a colour parameter as a pop-up under its control. The
// colour under the pointer is only shown while dragging; the release on the
// grid closes it with OK, a click outside without.
#include "controls/dialogs/Dialog.h"
#include "render/types/Color.h"

namespace ostra {

class ColorPicker;

class ColorPickerDialog : public Dialog {
public:
    ColorPickerDialog(ControlWindow& window, Color color, Color lineColor);

    ostra::Color Color() const { return color; }
    ColorPicker& Picker() const { return *picker; }

private:
    void ColorPicker_ColorChanged(ostra::Color value);
    void ColorPicker_PointerUp();

    ColorPicker* picker = nullptr;
    ostra::Color color;
};

} // namespace ostra
