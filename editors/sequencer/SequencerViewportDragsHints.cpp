// What the grid tells about the drag a press would start: the cursor and
// the tooltip line of the pointer's position.
#include <string>

#include "editors/sequencer/SequencerViewport.h"

namespace ostra {

// A running drag of this control keeps its own cursor wherever the pointer goes; otherwise the
// operation a press would start there decides, then the base class.
void Sequencer::Viewport::GetCursor(Point windowPos, CursorHandle& cursor)
{
    if (Control::captureOperation && Control::captureControl == this) {
        cursor = Control::captureOperation->Cursor();
        return;
    }
    // The hit test takes control coordinates, so the window position is converted first.
    if (CaptureOperation* op = sequencer.song ? GetCaptureOperationForPosition(WindowToControl(windowPos)) : nullptr) {
        cursor = op->Cursor();
        return;
    }
    ClippedControl::GetCursor(windowPos, cursor);
}

void Sequencer::Viewport::OnPointerMove(PointerEventArgs& e)
{
    if (sequencer.song)
        UpdateTooltip(e.Position());
}

void Sequencer::Viewport::UpdateTooltip(Point p)
{
    std::string text;
    // Gizmos are asked first, in the same order as OnPointerDown, because they can cover a block.
    if (CaptureGizmo* gizmo = FindGizmoAtPosition(p, false); gizmo && gizmo->Operation)
        text = gizmo->Operation->Tooltip();
    else if (CaptureOperation* op = GetCaptureOperationForPosition(p))
        text = op->Tooltip();
    PatternHit hit;
    const bool inside = GetTrackAndPatternForPosition(p, hit);
    // A channel without tracks fails the hit test, so it gets no create hint.
    if (text.empty() && inside && !hit.HasInstance())
        text = "<MouseLeft> " + CreateNewPatternTooltip.Value();
    text += (text.empty() ? "" : " - ") + std::string("<MouseRight><Drag> ") + RectangleSelectionTooltip.Value();
    // A selection offers the menu hint even over an empty cell.
    if ((inside && hit.HasInstance()) || sequencer.AnyPatternsSelected())
        text += " - <MouseRight> " + MoreOptionsTooltip.Value();
    text += "\n<MouseWheel> " + ZoomTooltip.Value() + " - <MouseWheel><Drag> " + PanTooltip.Value();
    SetToolTip(text);
}

} // namespace ostra
