/*
 * Turns a wheel event into a zoom around the pointer, along time or value as the caller's axis
 * says.
 */
#include "editors/instrument/envelopes/EnvelopeEditor.h"

#include "controls/events/PointerEventArgs.h"
#include "platform/settings/Settings.h"

namespace ostra {

void EnvelopeEditor::HandleMouseWheel(PointerEventArgs& e, WheelAxis axis, Point viewportPosition)
{
    if (e.Handled())
        return;
    const float step = Settings::MouseWheelSpeedFactorLog2();
    // Both directions use one step: at 1.25, a negative scroll multiplies the zoom by 0.8, any
    // other by 1.25.
    const float factor = e.ScrollY() < 0 ? 1.0f / step : step;
    if (axis == WheelAxis::Time)
        ZoomXAtLocation(viewportPosition.x, factor);
    else
        ZoomYAtLocation(viewportPosition.y, factor);
    e.MarkHandled();
}

void EnvelopeEditor::Viewport::OnMouseWheel(PointerEventArgs& e)
{
    editor.HandleMouseWheel(e, WheelAxis::Time, e.Position());
}

} // namespace ostra
