#pragma once
// The value labels left of the automation viewport; the wheel zooms values.
#include "controls/ClippedControl.h"
#include "editors/instrument/automation/AutomationEditor.h"

namespace ostra {

class AutomationEditor::Scale : public ClippedControl {
public:
    static inline LocalizedString VerticalZoomTooltip, PanTooltip;
    static const LocalizedTexts Texts;

    Scale(const ControlContext& ctx, AutomationEditor& editor);

    void OnRender(GraphicsBase& g) override;

protected:
    void OnMouseWheel(PointerEventArgs& e) override;

private:
    AutomationEditor& editor;
};

} // namespace ostra
