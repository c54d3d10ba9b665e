// The move and copy drags of the selection: from a block's body (the keys
// held choose a move, a linked copy or an independent copy) or from one of
// the two gizmos. Nothing changes until the drop.
#include "editors/sequencer/SequencerViewport.h"

namespace ostra {

Sequencer::Viewport::MoveMode Sequencer::Viewport::ModeForOperation(const CaptureOperation* op) const
{
    if (op == &copyPattern)
        return MoveMode::IndependentCopy;
    if (op == &instancePattern)
        return MoveMode::LinkedCopy;
    const ModifierKeys keys = GetModifierKeys();
    if (HasModifier(keys, ModifierKeys::Shift))
        return MoveMode::IndependentCopy;
    if (HasModifier(keys, ModifierKeys::Control))
        return MoveMode::LinkedCopy;
    return MoveMode::Move;
}

Point Sequencer::Viewport::DragPosition(Point pointer, const CaptureOperation* op) const
{
    // A gizmo's drag acts as if it had started where the gizmo stands for.
    return op && op->Gizmo() ? pointer + Control::captureToGizmoVirtualPos : pointer;
}

void Sequencer::Viewport::MovePattern(PointerEventArgs& e, CaptureOperationState state)
{
    if (state == CaptureOperationState::Starting || state == CaptureOperationState::Aborting)
        HideTouchSelectIndicator();
    if (state == CaptureOperationState::Aborting)
        return;
    const CaptureOperation* op = Control::captureOperation;
    const Point p = DragPosition(e.Position(), op);
    const MoveMode mode = ModeForOperation(op);
    PatternHit hit;
    GetTrackAndPatternForPosition(p, hit);
    if (state == CaptureOperationState::Ending && hit.row >= 0 && hit.bar >= 0) {
        // A pattern belongs to one track: linked copies keep their rows.
        const int32_t rowDelta = mode == MoveMode::LinkedCopy ? 0 : hit.row - captureRowIndex;
        sequencer.MoveOrCopySelection(rowDelta, hit.bar - captureBar, mode != MoveMode::Move,
                                      mode == MoveMode::IndependentCopy);
    }
    if (CaptureGizmo* gizmo = op ? op->Gizmo() : nullptr) {
        gizmo->DisplayPosition.x = p.x + Control::gizmoVirtualToDisplayPos.x;
        if (mode != MoveMode::LinkedCopy)
            gizmo->DisplayPosition.y = p.y + Control::gizmoVirtualToDisplayPos.y;
    }
    MarkDirty();
}

} // namespace ostra
