#pragma once
// The value axis left of the per-note parameter lane: its labels line up
// with the lane's rows, and its wheel zooms the lane's values. The lane
// draws it and handles its wheel through its events.
#include "controls/ClippedControl.h"
#include "editors/pianoroll/PianoRoll.h"

namespace ostra {

class PianoRoll::ParamEditorScale : public ClippedControl {
public:
    static inline LocalizedString VerticalZoomTooltip, PanTooltip;
    static const LocalizedTexts Texts;

    explicit ParamEditorScale(const ControlContext& ctx);

    void OnRender(GraphicsBase& g) override;

protected:
    void OnMouseWheel(PointerEventArgs& e) override;
};

} // namespace ostra
