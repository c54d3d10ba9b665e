// The viewport's drags. Each is one undo step: a creation starts again from
// the model before the drag on every update, so only the last vertex stays;
// a move restores its step and moves the selection saved at its start.
#include "app/OstraStudio.h"
#include "editors/instrument/automation/AutomationViewport.h"
#include "model/project/Project.h"
#include "model/project/UndoRedoManager.h"
#include "model/song/AutomationPattern.h"
#include "model/song/AutomationTrack.h"
#include "model/song/Song.h"
#include "platform/log/Log.h"

namespace ostra {

namespace {

// Turns the states of a captured pointer drag into edits of the automation model, the selection or
// the view. Creating and moving vertices both take the player's write lock, put back what an open
// undo transaction recorded, and apply the drag afresh from the pointer's current position, so the
// steps don't add up. Aborting either one rolls back through the two helpers here. The rectangle
// and the zoom act through the editor and touch no transaction here. The captured tick, value and
// vertex must be set before a drag that reads them takes its first step.
void RestoreAndDrop(UndoRedoManager& undo)
{
    if (!undo.HasTransactionInProgress())
        return;
    // The restore needs the transaction still open, so it comes before the abort that closes it.
    undo.RestoreTransaction();
    undo.AbortTransaction();
}

// An aborted drag leaves the model as it found it.
void DropDrag(Project& project, UndoRedoManager& undo)
{
    project.LockPlayerWrite();
    RestoreAndDrop(undo);
    project.UnlockPlayerWrite();
}

} // namespace

void AutomationEditor::Viewport::CreateVertex(PointerEventArgs& e, CaptureOperationState state)
{
    if (state == CaptureOperationState::Aborting) {
        ostra::Song* song = editor.Song();
        if (UndoRedoManager* undo = editor.Undo(); undo && song && song->Project())
            DropDrag(*song->Project(), *undo);
        return;
    }
    // Starting has no earlier vertex to take back; later steps replace one, and only Ending closes
    // the transaction.
    PlaceVertex(e, state != CaptureOperationState::Starting, state == CaptureOperationState::Ending);
}

void AutomationEditor::Viewport::PlaceVertex(PointerEventArgs& e, bool replacePrevious, bool final)
{
    AutomationTrack* track = editor.Track();
    ostra::Song* song = editor.Song();
    UndoRedoManager* undo = editor.Undo();
    if (!track || !song || !song->Project() || !undo)
        return;
    Project& project = *song->Project();
    const int32_t tick = PixelXToTick(e.X(), true, true, SnapMode::Down);
    const float value = PixelYToParameterValue(e.Y(), true, true);

    project.LockPlayerWrite();
    // The rollback comes before the lookup below, because the step before may have made an
    // instance that is gone once the model is restored.
    if (replacePrevious)
        RestoreAndDrop(*undo);
    int32_t index = track->FindPatternInstanceIndexAtBar(song->GetBarAtTick(tick));
    if (index >= 0) {
        // Adding to an existing pattern changes that pattern alone. A new instance changes the
        // track, so the wider scope must be open before the instance is made for a restore to
        // remove it again.
        undo->BeginTransaction(TransactionScope::Pattern, track->PatternInstances()[size_t(index)].Pattern->Id());
    } else {
        undo->BeginTransaction(TransactionScope::Track, track->Id());
        index = editor.CreatePatternAndInstanceAtTick(tick);
        if (index < 0) {
            // The track holds as many patterns as it may: nothing is placed.
            RestoreAndDrop(*undo);
            project.UnlockPlayerWrite();
            Log::LogMessage(LogSeverity::Warning, "AutomationEditor: no pattern could be made for a new vertex");
            return;
        }
    }
    auto* pattern = static_cast<AutomationPattern*>(track->PatternInstances()[size_t(index)].Pattern);
    // Vertices keep ticks relative to their instance: with an instance starting at 1000, a press
    // at 1120 adds a vertex at 120.
    const int32_t vertex = pattern->AddVertex(tick - track->GetPatternInstanceStartTick(index), value);
    editor.UnlockStamping(project);
    MarkDirty();
    const VertexKey key = MakeVertexKey(index, vertex);
    editor.SetHoverLocation(key);
    VertexSelection alone;
    alone.Add(key);
    editor.SetSelection(alone);
    // The transaction stays open between steps, since the next one restores from it.
    if (!final)
        return;
    track->InvalidateCumulativeCache(static_cast<const Pattern*>(pattern));
    editor.FirePatternChanged(pattern);
    undo->EndTransaction(false);
}

void AutomationEditor::Viewport::MoveVertices(PointerEventArgs& e, CaptureOperationState state)
{
    AutomationTrack* track = editor.Track();
    ostra::Song* song = editor.Song();
    UndoRedoManager* undo = editor.Undo();
    if (!track || !song || !song->Project() || !undo)
        return;
    Project& project = *song->Project();
    if (state == CaptureOperationState::Starting || state == CaptureOperationState::Aborting)
        HideTouchSelectIndicator();
    if (state == CaptureOperationState::Aborting) {
        DropDrag(project, *undo);
        editor.SetSelection(captureSelectedVertices);
        return;
    }
    project.LockPlayerWrite();
    if (state == CaptureOperationState::Starting) {
        editor.SelectSingleVertexIfNotInSelection(captureVertex);
        captureSelectedVertices = editor.SelectedVertices();
    } else {
        if (undo->HasTransactionInProgress())
            undo->RestoreTransaction();
        // The saved keys are built from indices, so they fit the model as just restored, not as
        // the last step left it.
        editor.SetSelection(captureSelectedVertices);
    }
    const PatternVertexIndex anchor = VertexKeyIndex(captureVertex);
    const int32_t instances = int32_t(track->PatternInstances().size());
    const auto* pattern = anchor.PatternInstanceIndex >= 0 && anchor.PatternInstanceIndex < instances
                              ? static_cast<const AutomationPattern*>(
                                    track->PatternInstances()[size_t(anchor.PatternInstanceIndex)].Pattern)
                              : nullptr;
    // NoVertex unpacks to -1 and -1, which ends here too. This exit has to release the lock
    // itself.
    if (!pattern || anchor.VertexIndex < 0 || anchor.VertexIndex >= int32_t(pattern->Vertices().size())) {
        project.UnlockPlayerWrite();
        return;
    }
    const AutomationVertex& grabbed = pattern->Vertices()[size_t(anchor.VertexIndex)];
    // Read after the restore, so the offset always counts from the drag's start. With d at 90, a
    // press at tick 100 and the pointer now at 130, the target is 130 + 90 - 100 = 120 before
    // snapping, which keeps the 10 ticks between press and vertex.
    const int32_t d = track->GetPatternInstanceStartTick(anchor.PatternInstanceIndex) + grabbed.Tick;
    const float w = grabbed.Value;
    // The grabbed vertex snaps; the others keep their distances to it.
    const int32_t newTick =
        editor.SnapTick(PixelXToTick(e.X(), true, false, SnapMode::Off) + d - captureTick, SnapMode::Auto);
    const float newValue =
        editor.SnapParameterValue(PixelYToParameterValue(e.Y(), true, false) - captureParamValue + w, SnapMode::Auto);
    // The drag updates on key presses, so Ctrl switches between moving and copying mid-drag.
    const bool copy = ParentWindow() && HasModifier(GetModifierKeys(), ModifierKeys::Control);
    editor.MoveSelectedVertices(newTick - d, newValue - w, copy, state == CaptureOperationState::Ending);
    editor.UnlockStamping(project);
}

void AutomationEditor::Viewport::SelectRectangle(PointerEventArgs& e, CaptureOperationState state)
{
    if (state == CaptureOperationState::Starting || state == CaptureOperationState::Aborting)
        HideTouchSelectIndicator();
    // An aborted rectangle opens the context menu instead, for no particular vertex.
    if (state == CaptureOperationState::Aborting) {
        HandleContextMenu(NoVertex);
        return;
    }
    // One corner stays at the captured tick and value while the other follows the pointer. Ending
    // updates once more before the rectangle is cleared, so the last position counts.
    editor.UpdateSelection(e.Position(), captureTick, captureParamValue, false);
    if (state == CaptureOperationState::Ending)
        editor.ClearSelectionRect();
}

void AutomationEditor::Viewport::MobileZoom(PointerEventArgs& e, CaptureOperationState state)
{
    if (state != CaptureOperationState::Updating)
        return;
    const Point centre = e.Position();
    editor.ZoomXAtLocation(centre.x, e.TouchScaleX());
    // The scroll is read after the zoom, which may have changed it. Fingers moving from x 200 to
    // 230 lower it by 30, so the content follows them.
    editor.SetScrollX(editor.ScrollX() + previousZoomCenter.x - centre.x);
    editor.ZoomYAtLocation(centre.y, e.TouchScaleY());
    editor.SetScrollY(editor.ScrollY() + previousZoomCenter.y - centre.y);
    previousZoomCenter = centre;
}

} // namespace ostra
