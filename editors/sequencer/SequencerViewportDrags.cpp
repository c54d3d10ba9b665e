// Presses, releases and double clicks on the grid, where each drag starts
// from, and the rectangle selection of the right button.
#include <algorithm>
#include <tuple>

#include "app/OstraStudio.h"
#include "controls/window/ControlWindow.h"
#include "editors/sequencer/SequencerViewport.h"
#include "model/song/Song.h"
#include "model/song/Track.h"

namespace ostra {

void Sequencer::Viewport::OnPointerDown(PointerEventArgs& e)
{
    if (e.Handled() || !sequencer.song)
        return;
    if (e.Right()) {
        // Held or moved, the press comes back delayed and selects a
        // rectangle; released at once, it opens the menu.
        e.DelayRightClick();
        return;
    }
    if (!e.Left())
        return;
    if (CaptureGizmo* gizmo = FindGizmoAtPosition(e.Position(), false); gizmo && gizmo->Operation) {
        StartCaptureOperation(e, gizmo->Operation);
        return;
    }
    PatternHit hit;
    if (!GetTrackAndPatternForPosition(e.Position(), hit)) {
        if (hit.row >= 0 && hit.bar >= 0 && !hit.track)
            if (OstraStudio* app = sequencer.App())
                app->DisplayNotification(Sequencer::ChannelNoTracksWarning.Value());
        return;
    }
    if (!hit.HasInstance()) {
        CreateSinglePatternAndInstance(*hit.track, hit.bar);
        return;
    }
    CaptureOperation* op = GetCaptureOperationForPosition(e.Position());
    if (op == &movePattern)
        SelectSinglePatternIfNotInSelection(hit.key);
    captureReceivedLongPress = false;
    StartCaptureOperation(e, op);
}

void Sequencer::Viewport::OnPointerDownDelayed(PointerEventArgs& e)
{
    if (e.Right() && !e.Handled() && sequencer.song)
        StartCaptureOperation(e, &selectRectangle);
}

void Sequencer::Viewport::OnPointerUp(PointerEventArgs& e)
{
    if (e.Handled() || !sequencer.song)
        return;
    if (e.Left()) {
        bool thresholdMet = false;
        if (!IsCaptureOperationActive(&movePattern, thresholdMet) || thresholdMet)
            return;
        // A press on a block released before it became a drag opens it;
        // the keys stay with the arrangement.
        PatternHit hit;
        OstraStudio* app = sequencer.App();
        if (app && GetTrackAndPatternForPosition(e.Position(), hit) && hit.HasInstance()) {
            app->StartEditTrack(hit.track, hit.bar);
            if (ParentWindow())
                ParentWindow()->SetKeyboardFocusEditor(this);
        }
        return;
    }
    if (!e.Right() || Control::captureOperation)
        return;
    PatternHit hit;
    if (GetTrackAndPatternForPosition(e.Position(), hit) && hit.HasInstance())
        SelectSinglePatternIfNotInSelection(hit.key);
    HandleContextMenu(e.Position());
}

void Sequencer::Viewport::OnMouseDoubleClick(PointerEventArgs& e)
{
    // The gizmos stand over the next row's blocks: a double click on one
    // must not delete the block beneath it.
    if (!e.Left() || e.Handled() || !sequencer.song || FindGizmoAtPosition(e.Position(), false))
        return;
    PatternHit hit;
    if (!GetTrackAndPatternForPosition(e.Position(), hit) || !hit.HasInstance())
        return;
    const PatternInstance& instance = hit.track->PatternInstances()[size_t(InstanceKeyIndex(hit.key))];
    const double now = ParentWindow() ? ParentWindow()->Now() : 0.0;
    // The double click whose first click made this instance keeps it.
    if (now - lastCreatedPatternTime <= DoubleClickKeepSeconds && hit.track->Id() == lastCreatedTrackId &&
        instance.Bar == lastCreatedBar) {
        sequencer.ClearSelection(true);
        sequencer.AddPatternInstanceToSelection(hit.key);
        return;
    }
    sequencer.DeleteSinglePattern(hit.key);
}

void Sequencer::Viewport::OnCaptureOperationStarting(Point p, CaptureOperation* op)
{
    // A gizmo's drag counts from the point it stands for.
    if (op && op->Gizmo())
        p = op->Gizmo()->VirtualPosition;
    captureTick = PixelXToTick(p.x, true, false);
    captureRowIndex = PixelYToRow(p.y, true, false);
    captureBar = sequencer.song ? sequencer.song->GetBarAtTick(captureTick) : -1;
    captureChannelIndex = captureTrackIndex = capturePatternInstanceIndex = -1;
    captureTrackInstanceId = ~uint64_t(0);
    if (captureRowIndex < 0)
        return;
    std::tie(captureChannelIndex, captureTrackIndex) = sequencer.RowEntry(captureRowIndex);
    Track* track = sequencer.RowTrack(captureRowIndex);
    if (!track)
        return;
    capturePatternInstanceIndex = track->FindPatternInstanceIndexAtTick(captureTick);
    if (capturePatternInstanceIndex >= 0)
        captureTrackInstanceId = MakeInstanceKey(track->Id(), capturePatternInstanceIndex);
}

void Sequencer::Viewport::SelectPattern(PointerEventArgs& e, CaptureOperationState state)
{
    if (state == CaptureOperationState::Starting || state == CaptureOperationState::Aborting)
        HideTouchSelectIndicator();
    if (state == CaptureOperationState::Aborting) {
        // Only touch platforms abort a rectangle: a long press on a block.
        PatternHit hit;
        if (GetTrackAndPatternForPosition(e.Position(), hit) && hit.HasInstance())
            SelectSinglePatternIfNotInSelection(hit.key);
        HandleContextMenu(e.Position());
        return;
    }
    const ostra::Song& song = *sequencer.song;
    if (PixelYToRow(e.Y(), true, false) >= 0 ||
        (sequencer.IsValidTick(captureTick) && sequencer.IsValidRowIndex(captureRowIndex))) {
        const int32_t startTick = std::clamp(captureTick, 0, std::max(0, song.LengthInTicks() - 1));
        const int32_t startRow = captureRowIndex < 0 ? sequencer.RowCount() - 1 : captureRowIndex;
        sequencer.UpdateSelection(e.X(), e.Y(), startTick, startRow, false);
    } else {
        sequencer.ClearSelection(true);
        MarkDirty();
    }
    if (state == CaptureOperationState::Ending)
        sequencer.ClearSelectionRect();
}

} // namespace ostra
