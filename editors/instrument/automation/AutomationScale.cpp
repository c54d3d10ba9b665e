/*
 * Draws the value grid with its labels beside the curve area and turns the mouse wheel into
 * vertical zoom. It keeps no value state: the parameter and zoom come from the editor and the rows
 * from the viewport's mapping, which keeps labels and curve aligned. A wheel step changes the
 * editor's zoom and scroll, and the next render reads them back.
 */
#include "editors/instrument/automation/AutomationScale.h"

#include "editors/frame/EditorUtils.h"
#include "editors/instrument/automation/AutomationViewport.h"
#include "platform/settings/Settings.h"
#include "render/CommandList.h"
#include "render/GraphicsBase.h"
#include "render/Theme.h"
#include "render/text/Fonts.h"

namespace ostra {

const LocalizedTexts AutomationEditor::Scale::Texts{
    "AutomationEditor.Scale", {{"VerticalZoomTooltip", &VerticalZoomTooltip}, {"PanTooltip", &PanTooltip}}};

AutomationEditor::Scale::Scale(const ControlContext& ctx, AutomationEditor& owner) : ClippedControl(ctx), editor(owner)
{
    SetClipRegionEnabled(true);
    // The row mapping already includes the editor's scroll, so container scrolling would shift the
    // labels twice.
    SetApplyContainerScrollX(false);
    SetApplyContainerScrollY(false);
    SetToolTip("<MouseWheel> " + VerticalZoomTooltip.Value() + " - <MouseWheel><Drag> " + PanTooltip.Value());
}

void AutomationEditor::Scale::OnMouseWheel(PointerEventArgs& e)
{
    if (e.Handled())
        return;
    const float factor = Settings::MouseWheelSpeedFactorLog2();
    // Up and down use reciprocal factors around the pointer's row. A vertical wheel value of 0
    // counts as zooming in.
    editor.ZoomYAtLocation(e.Y(), e.ScrollY() >= 0 ? factor : 1.0f / factor);
    e.MarkHandled();
}

void AutomationEditor::Scale::OnRender(GraphicsBase& g)
{
    const ParameterInfo* param = editor.Parameter();
    if (!editor.Track() || !param)
        return;
    g.BackgroundCommandList().FillRectangle(0.0f, 0.0f, float(Width()), float(Height()), Theme::DarkGreyColor3);
    const Viewport& viewport = editor.GetViewport();
    EditorUtils::RenderParameterHorizontalGrid(g.DefaultCommandList(), GetFonts().FontSmall, Context(), *param,
                                               editor.ParameterOwner(), Width(),
                                               editor.VirtualSizeYWithoutTopDownMargins(), true, true, true, true,
                                               [&viewport](float v) { return viewport.ParameterValueToPixelY(v); });
    // One less than the size puts the right and bottom edges on the last pixels inside the clip
    // region.
    g.DefaultCommandList().DrawRectangle(0.0f, 0.0f, float(Width() - 1), float(Height() - 1), Theme::BlackColor);
}

} // namespace ostra
