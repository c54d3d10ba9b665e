/*
 * Passes rendering and wheel input on to the subscribers of the control's events, and does nothing
 * when there are none.
 */
#include "editors/pianoroll/PianoRollParamEditorScale.h"

namespace ostra {

const LocalizedTexts PianoRoll::ParamEditorScale::Texts{
    "PianoRoll.ParamEditorScale", {{"VerticalZoomTooltip", &VerticalZoomTooltip}, {"PanTooltip", &PanTooltip}}};

PianoRoll::ParamEditorScale::ParamEditorScale(const ControlContext& ctx) : ClippedControl(ctx)
{
    SetClipRegionEnabled(true);
    // The container's scroll is applied on neither axis, so the scale stays put while its
    // container scrolls.
    SetApplyContainerScrollX(false);
    SetApplyContainerScrollY(false);
    SetToolTip("<MouseWheel> " + VerticalZoomTooltip.Value() + " - <MouseWheel><Drag> " + PanTooltip.Value());
}

void PianoRoll::ParamEditorScale::OnRender(GraphicsBase& g)
{
    if (!Rendering.Empty())
        Rendering.Raise(g);
}

void PianoRoll::ParamEditorScale::OnMouseWheel(PointerEventArgs& e)
{
    if (!MouseWheel.Empty())
        MouseWheel.Raise(this, e);
}

} // namespace ostra
