#pragma once
// A colour parameter: the caption in the colour over a tinted row; a click
// opens the palette under it, and the colour chosen on release is one step.
#include <functional>
#include <memory>

#include "controls/parameters/ParameterControlBase.h"
#include "platform/os/MessageBox.h"

namespace ostra {

class ColorPickerDialog;

class ParameterColorPicker : public ParameterControlBase {
public:
    static LocalizedString ChangeColorTooltip;

    ParameterColorPicker(const ControlContext& ctx, std::string caption);
    ~ParameterColorPicker() override;

    std::function<Color(ParameterColorPicker*)> GetValue;
    std::function<void(ParameterColorPicker*, Color)> ValueChanged;

    // While the palette is open and fromDialog is set, the colour under choice.
    Color GetValueInternal(bool fromDialog) const;
    void InvokeValueChange(Color value);
    void SetValueWithTransaction(Color value);
    void ShowColorPickerDialog();
    ColorPickerDialog* OpenDialog() const { return dialogOpen ? dialog.get() : nullptr; }

    void OnRender(GraphicsBase& g) override;

protected:
    void BaseTooltipChanged() override;
    void OnPointerDown(PointerEventArgs& e) override;
    void OnTouchClick(PointerEventArgs& e) override;

private:
    void DialogClosed(DialogResult result);

    // Kept after closing: the dialog runs its completion from inside itself.
    std::unique_ptr<ColorPickerDialog> dialog;
    bool dialogOpen = false;
    mutable Color randomColor;
    mutable bool hasRandomColor = false;
};

} // namespace ostra
