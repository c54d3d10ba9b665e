#pragma once
// A boolean parameter drawn as a switch at the right end of the row (or
// across the whole row in the mobile style); a press or tap toggles it.
#include <functional>

#include "controls/parameters/ParameterControlBase.h"

namespace ostra {

class ParameterCheckBox : public ParameterControlBase {
public:
    static LocalizedString ToggleValueTooltip;

    ParameterCheckBox(const ControlContext& ctx, std::string caption, bool forceMobileStyle);

    std::function<bool(ParameterCheckBox*)> GetChecked;
    std::function<void(ParameterCheckBox*, bool)> CheckedChanged;

    Rectangle GetCheckBoxRect() const;
    bool GetCheckedInternal() const;
    void InvokeValueChanged(bool checked);
    void ToggleCheck();
    int CheckInnerSize() const { return checkInnerSize; }

    void OnRender(GraphicsBase& g) override;

protected:
    void AccentColorChanged() override;
    void BaseTooltipChanged() override;
    void OnPointerDown(PointerEventArgs& e) override;
    void OnTouchClick(PointerEventArgs& e) override;
    void OnResize(ResizeEventArgs& e) override;

private:
    void UpdateSizes();

    int32_t checkSizeX = 0;
    int32_t checkSizeY = 0;
    int32_t checkMarginX;
    int32_t checkInnerSize = 0;
    bool forceMobileStyle;
    Color fillAccentColor;
};

} // namespace ostra
