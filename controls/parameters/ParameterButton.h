#pragma once
// A parameter edited by an action: a button showing the caption and the
// value text, whose click runs the action.
#include <functional>

#include "controls/parameters/ParameterControlBase.h"

namespace ostra {

class ParameterButton : public ParameterControlBase {
public:
    ParameterButton(const ControlContext& ctx, std::string caption);

    std::function<std::string(ParameterButton*)> GetValueString;
    // The button's own click, distinct from the base's Clicked.
    std::vector<std::function<void(ParameterButton*)>> ButtonClicked;

    bool DarkBackground() const { return dark; }
    void SetDarkBackground(bool value) { SetAndMarkDirty(dark, value); }
    std::string GetValueInternal() const;
    void TriggerClickEvent();

    void OnRender(GraphicsBase& g) override;

protected:
    void BaseTooltipChanged() override;
    void OnPointerMove(PointerEventArgs& e) override;
    void OnPointerLeave() override;
    void OnPointerDown(PointerEventArgs& e) override;
    void OnPointerUp(PointerEventArgs& e) override;
    void OnTouchClick(PointerEventArgs& e) override;

private:
    bool hover = false;
    bool pressed = false;
    bool dark = false;
};

} // namespace ostra
