/*
 * Turns presses, drags and touches into changes of the step values, the selection, the markers and
 * the zoom. A press picks a capture operation, OnCaptureOperationStarting records the pressed
 * frame and value in the shared capture, and the operation's handler then runs for each state.
 * Handlers that edit the envelope open the transaction before their first write and close it after
 * their last. Positions that may come from the ruler pass through FixTimelinePos first.
 */
#include "editors/instrument/envelopes/SequenceViewport.h"

#include "editors/instrument/envelopes/LoopReleaseDrag.h"
#include "editors/instrument/envelopes/SequenceEnvelopeEditorCaptureGizmo.h"
#include "model/envelopes/SequenceEnvelope.h"

namespace ostra {

using V = SequenceEnvelopeEditor::SequenceViewport;

void V::OnPointerDown(PointerEventArgs& e)
{
    if (e.Handled() || !SeqEnv())
        return;
    if (e.Left()) {
        // The selection decides what a left drag means: a selected frame moves the whole
        // selection, any other frame starts a stroke.
        const bool onSelection = seqEditor.IsFrameSelected(FrameAtPixelX(e.X()));
        StartCaptureOperation(e, onSelection ? &changeValue : &drawValues);
    } else if (e.Right()) {
        StartCaptureOperation(e, &selectViewport);
    }
}

// Every drag remembers the frame and the value under the press.
void V::OnCaptureOperationStarting(Point p, CaptureOperation* op)
{
    Viewport::OnCaptureOperationStarting(p, op);
    const SequenceEnvelope* envelope = SeqEnv();
    if (!envelope)
        return;
    const Point fixed = FixTimelinePos(p);
    bool snapped = false;
    const int frame = FrameAtPixelX(fixed.x);
    const float value = SnapY(Editor().PixelYToEnvelope(fixed.y, true), snapped);
    // Two values are kept: the snapped one under the pointer, from which drags measure their
    // change, and the frame's own, which is the base of the relative factor. The press itself is
    // stored without the ruler shift.
    capture.Begin(frame, value, envelope->Values()[size_t(frame)], op, p);
}

// Checks nothing: callers make sure that an envelope is bound and that the frame lies inside it.
void V::SetFrameValue(int frame, float value) { SeqEnv()->Values()[size_t(frame)] = value; }

// A stroke adds up: each move fills the frames between the previous pointer
// sample and this one on a straight line, so a fast stroke leaves no gaps.
void V::DrawValues(PointerEventArgs& e, CaptureOperationState state)
{
    // On touch a stroke can still turn into the context menu, so an abort opens the menu and
    // writes no value.
    if (state == CaptureOperationState::Aborting) {
        HandleContextMenu(e.Position(), false, false);
        return;
    }
    SequenceEnvelope* envelope = SeqEnv();
    if (!envelope)
        return;
    bool snapped = false;
    const int frame = FrameAtPixelX(e.X());
    const float value = SnapY(Editor().PixelYToEnvelope(e.Y(), true), snapped);
    Editor().ConditionalBeginEnvelopeTransaction(state, false);
    if (frame == capture.lastFrame) {
        SetFrameValue(frame, value);
    } else {
        capture.ForEachFrameSinceLast(frame, [&](int f, float t) {
            // From a last value of 0 to a new value of 8, t = 0.25 gives 0 * 0.75 + 8 * 0.25 = 2.
            // Each point is snapped on its own, since a point between two snapped ends need not
            // lie on a snap position.
            SetFrameValue(f, SnapY(capture.lastValue * (1.0f - t) + value * t, snapped));
        });
    }
    envelope->MarkCustomPreset();
    Editor().ConditionalEndEnvelopeTransaction(state);
    MarkDirty();
    // Updated only after the fill, which needs the previous sample as its start.
    capture.lastFrame = frame;
    capture.lastValue = value;
}

// Recomputed from the values at the press on every move, so one drag is one
// step and the values never drift.
void V::ChangeValue(PointerEventArgs& e, CaptureOperationState state)
{
    SequenceEnvelope* envelope = SeqEnv();
    if (!envelope || state == CaptureOperationState::Aborting)
        return;
    const float min = seqEditor.MinValue(), max = seqEditor.MaxValue();
    const float delta = Editor().PixelYToEnvelope(e.Y(), true) - capture.value;
    // With a pressed value of 4, a delta of 2 and a range of 0 to 15, the factor is 6 / 4 = 1.5. A
    // selected 6 then becomes 9 in Relative mode and 8 in Absolute mode.
    const float factor = SequenceValueScalingMode::RelativeFactor(capture.frameValue, delta, min, max);
    // Must come before the loop reads any value: delta and factor are measured from the press, so
    // applying them to values already moved would add the change again on every event.
    Editor().ConditionalBeginEnvelopeTransaction(state, true);
    bool snapped = false;
    const int length = envelope->Length();
    for (int i = 0; i < length; i++) {
        if (!seqEditor.IsFrameSelected(i))
            continue;
        const float value = envelope->Values()[size_t(i)];
        const float changed = SequenceValueScalingMode::Apply(seqEditor.ScaleMode(), value, delta, factor, min, max);
        SetFrameValue(i, SnapY(changed, snapped));
    }
    if (CaptureGizmo* gizmo = changeValue.Gizmo(); gizmo && IsCaptureOperationActive(&changeValue))
        gizmo->DisplayPosition.y = e.Y() + capture.gizmoOffset.y;
    envelope->MarkCustomPreset();
    Editor().ConditionalEndEnvelopeTransaction(state);
    MarkDirty();
}

void V::Select(PointerEventArgs& e, CaptureOperationState state, const CaptureOperation& op)
{
    // Only the ruler's selection opens the menu when aborted; an aborted selection in the viewport
    // just ends.
    if (&op == selectTimeline.get() && state == CaptureOperationState::Aborting) {
        HandleContextMenu(e.Position(), true, true);
        return;
    }
    if (!SeqEnv() || state == CaptureOperationState::Aborting)
        return;
    capture.SelectFromPressedFrame(seqEditor, FixTimelinePos(e.Position()).x, state);
}

// Markers sit on frame boundaries, so the end of the last frame is a place
// too; a release dragged past the loop drags the loop along, and the other
// way round.
void V::MoveLoopRelease(PointerEventArgs& e, CaptureOperationState state)
{
    SequenceEnvelope* envelope = SeqEnv();
    if (!envelope || CaptureLoopRelease() < 0 || state == CaptureOperationState::Aborting)
        return;
    const int boundary = BoundaryAtPixelX(FixTimelinePos(e.Position()).x);
    // Read before the markers are written, because the drag rule needs to know whether both
    // existed beforehand.
    const bool hadBoth = envelope->HasLoopPoint() && envelope->HasReleasePoint();
    const LoopAndRelease moved = DragLoopOrRelease(
        CaptureLoopRelease(), boundary, {int(envelope->Loop()), int(envelope->Release())}, hadBoth);
    Editor().ConditionalBeginEnvelopeTransaction(state, false);
    envelope->SetLoopAndRelease(moved.loop, moved.release);
    Editor().ConditionalEndEnvelopeTransaction(state);
    MarkDirty();
    SetHoverLoopRelease(CaptureLoopRelease());
}

void V::MobileZoom(PointerEventArgs& e, CaptureOperationState state)
{
    if (state == CaptureOperationState::Starting) {
        // The first event only stores the centre, so the first update has a point to measure from.
        capture.mobileZoomLastCenter = e.Position();
        return;
    }
    if (state != CaptureOperationState::Updating)
        return;
    EnvelopeEditor& editor = Editor();
    editor.ZoomXAtLocation(e.X(), e.TouchScaleX() > 0.0f ? e.TouchScaleX() : 1.0f);
    editor.ZoomYAtLocation(e.Y(), e.TouchScaleY() > 0.0f ? e.TouchScaleY() : 1.0f);
    // Zooming comes first, then the scroll follows the fingers: a centre moving from 100 to 110
    // lowers the scroll by 10.
    editor.SetScrollX(editor.ScrollX() - (e.X() - capture.mobileZoomLastCenter.x));
    editor.SetScrollY(editor.ScrollY() - (e.Y() - capture.mobileZoomLastCenter.y));
    capture.mobileZoomLastCenter = e.Position();
}

void V::OnTouchClick(PointerEventArgs& e)
{
    if (e.Handled() || !e.Left() || !SeqEnv())
        return;
    const int frame = FrameAtPixelX(e.X());
    // A tap on a selected frame keeps the whole selection and only moves the gizmo; a tap
    // elsewhere selects that single frame.
    if (!seqEditor.IsFrameSelected(frame)) {
        seqEditor.ClearSelection();
        seqEditor.SelectFrame(frame);
    }
    seqEditor.SetMobileGizmoCenterFrame(frame);
}

void V::OnTouchScaleBegin(PointerEventArgs& e)
{
    StartCaptureOperation(e, &mobileZoom);
    e.MarkHandled();
}

} // namespace ostra
