// The drags of a wave-table viewport. Each drag is one wave-table step; the
// player write lock is held only while values change, and each release
// stamps the table so that the players re-read it.
#include <algorithm>
#include <cmath>

#include "editors/instrument/envelopes/LoopReleaseDrag.h"
#include "editors/instrument/envelopes/SequenceValueScalingMode.h"
#include "editors/instrument/wavetables/WaveTableSetEditor.h"
#include "editors/instrument/wavetables/WaveTableViewport.h"
#include "model/project/TransactionScope.h"
#include "model/project/UndoRedoManager.h"
#include "model/samples/WaveTable.h"

namespace ostra {

using V = WaveTableEditor::Viewport;

// Every drag remembers the frame and the value under the press.
void V::OnCaptureOperationStarting(Point p, CaptureOperation* op)
{
    ClippedControl::OnCaptureOperationStarting(p, op);
    const WaveTable* table = editor.Table();
    if (!table)
        return;
    const Point fixed = FixTimelinePos(p);
    const int32_t frame = FrameAtPixelX(fixed.x);
    capture.Begin(frame, PixelYToWaveTableValue(fixed.y, false), float(table->Span()[size_t(frame)]), op, p);
}

void V::ConditionalBeginWaveTableTransaction(CaptureOperationState state, bool restore)
{
    if (state == CaptureOperationState::Starting) {
        editor.BeginTableEdit();
        return;
    }
    editor.LockTable();
    if (UndoRedoManager* undo = editor.Undo(); restore && undo && undo->HasTransactionInProgress())
        undo->RestoreTransaction();
}

void V::ConditionalEndWaveTableTransaction(CaptureOperationState state)
{
    editor.UnlockTable();
    if (UndoRedoManager* undo = editor.Undo(); state == CaptureOperationState::Ending && undo)
        undo->EndTransaction(false);
}

// A stroke adds up: each move fills the frames between the previous pointer
// sample and this one on a straight line, so a fast stroke leaves no gaps.
void V::DrawValues(PointerEventArgs& e, CaptureOperationState state)
{
    if (state == CaptureOperationState::Aborting) {
        HandleContextMenu(e.Position(), false, false);
        return;
    }
    WaveTable* table = editor.Table();
    if (!table)
        return;
    const int32_t frame = FrameAtPixelX(e.X());
    const float value = PixelYToWaveTableValue(e.Y(), true);
    ConditionalBeginWaveTableTransaction(state, false);
    const std::span<int16_t> data = table->Span();
    if (frame == capture.lastFrame) {
        data[size_t(frame)] = int16_t(value);
    } else {
        capture.ForEachFrameSinceLast(frame, [&](int32_t f, float t) {
            data[size_t(f)] = int16_t(std::trunc(capture.lastValue + (value - capture.lastValue) * t));
        });
    }
    table->MarkCustomPreset();
    // Hand-drawn values are no longer a resampling of the source.
    table->MarkNotResampled();
    ConditionalEndWaveTableTransaction(state);
    MarkDirty();
    capture.lastFrame = frame;
    capture.lastValue = value;
}

// Recomputed from the values at the press on every move, so one drag is one
// step and the values never drift.
void V::ChangeValue(PointerEventArgs& e, CaptureOperationState state)
{
    WaveTable* table = editor.Table();
    if (!table || state == CaptureOperationState::Aborting)
        return;
    const float max = float(editor.MaxValue());
    const float delta = PixelYToWaveTableValue(e.Y(), true) - capture.value;
    const float factor = SequenceValueScalingMode::RelativeFactor(capture.frameValue, delta, 0.0f, max);
    const int32_t mode = editor.SetEditor().ScaleMode();
    ConditionalBeginWaveTableTransaction(state, true);
    const std::span<int16_t> data = table->Span();
    FastBitArray& bits = editor.GetSelectedFrames();
    for (int32_t i = 0; i < editor.FrameCount(); i++)
        if (bits.Get(i))
            data[size_t(i)] = int16_t(
                std::trunc(SequenceValueScalingMode::Apply(mode, float(data[size_t(i)]), delta, factor, 0.0f, max)));
    if (CaptureGizmo* gizmo = changeValue.Gizmo(); gizmo && IsCaptureOperationActive(&changeValue))
        gizmo->DisplayPosition.y = e.Y() + capture.gizmoOffset.y;
    table->MarkCustomPreset();
    ConditionalEndWaveTableTransaction(state);
    MarkDirty();
}

void V::Select(PointerEventArgs& e, CaptureOperationState state, const CaptureOperation& op)
{
    if (&op == selectTimeline.get() && state == CaptureOperationState::Aborting) {
        HandleContextMenu(e.Position(), true, false);
        return;
    }
    if (!editor.Table() || state == CaptureOperationState::Aborting)
        return;
    capture.SelectFromPressedFrame(editor, FixTimelinePos(e.Position()).x, state);
}

// Markers snap to the nearest wave boundary; a loop dragged past the release
// drags the release along, and the other way round.
void V::MoveLoopRelease(PointerEventArgs& e, CaptureOperationState state)
{
    WaveTable* table = editor.Table();
    if (!table || captureLoopRelease < 0 || state == CaptureOperationState::Aborting)
        return;
    const int32_t frames = editor.FrameCount();
    const int32_t f = std::clamp(SaturatingFrameAt(FixTimelinePos(e.Position()).x), 0, frames);
    const int32_t w = (f + table->WaveSize() / 2) / table->WaveSize();
    const bool hadBoth = table->HasLoopPoint() && table->HasReleasePoint();
    const LoopAndRelease moved =
        DragLoopOrRelease(captureLoopRelease, w, {table->Loop(), table->Release()}, hadBoth);
    ConditionalBeginWaveTableTransaction(state, false);
    table->SetLoopAndRelease(moved.loop, moved.release);
    ConditionalEndWaveTableTransaction(state);
    MarkDirty();
    SetHoverLoopRelease(captureLoopRelease);
}

void V::MobileZoom(PointerEventArgs& e, CaptureOperationState state)
{
    if (state == CaptureOperationState::Starting) {
        capture.mobileZoomLastCenter = e.Position();
        return;
    }
    if (state != CaptureOperationState::Updating)
        return;
    editor.ZoomXAtLocation(e.X(), e.TouchScaleX() > 0.0f ? e.TouchScaleX() : 1.0f);
    editor.SetScrollX(editor.ScrollX() + (capture.mobileZoomLastCenter.x - e.X()));
    editor.ZoomYAtLocation(e.Y(), e.TouchScaleY() > 0.0f ? e.TouchScaleY() : 1.0f);
    editor.SetScrollY(editor.ScrollY() + (capture.mobileZoomLastCenter.y - e.Y()));
    capture.mobileZoomLastCenter = e.Position();
}

} // namespace ostra
