#pragma once
// A grid of the program's palette swatches (hues across, shades down); a
// press or drag picks the swatch under the pointer, a double click confirms.
#include "controls/ClippedControl.h"
#include "render/types/Color.h"

namespace ostra {

class ColorPicker : public ClippedControl {
public:
    using ColorChangedDelegate = Event<ColorPicker*, Color>;
    using DoubleClickDelegate = Event<ColorPicker*>;

    ColorPicker(const ControlContext& ctx, Color initialColor, bool clip);

    ColorChangedDelegate ColorChanged;
    DoubleClickDelegate DoubleClicked;

    Color SelectedColor() const { return selectedColor; }
    void SetDesiredWidth(int w, int maxH);
    void ChangeColor(int x, int y);
    void OnRender(GraphicsBase& g) override;

protected:
    void OnPointerDown(PointerEventArgs& e) override;
    void OnMouseDoubleClick(PointerEventArgs& e) override;
    void OnPointerMove(PointerEventArgs& e) override;

private:
    Color selectedColor;
};

} // namespace ostra
