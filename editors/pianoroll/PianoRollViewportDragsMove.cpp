// Dragging a note moves the selection (copies it with Ctrl, or from the copy
// handle), and dragging a note's start resizes the selection from there. The
// grabbed note snaps to the grid and the others keep their offsets to it;
// each update starts again from the model before the drag.
#include "controls/capture/CaptureOperation.h"
#include "editors/pianoroll/PianoRollCaptureGizmo.h"
#include "editors/pianoroll/PianoRollEditing.h"
#include "editors/pianoroll/PianoRollViewport.h"
#include "model/project/Project.h"
#include "model/song/Note.h"
#include "model/song/PianoRollTrack.h"
#include "model/song/Song.h"

namespace ostra {

void PianoRoll::Viewport::MoveNote(PointerEventArgs& e, CaptureOperationState state)
{
    if (state == CaptureOperationState::Starting)
        captureChangedNoteValue = false;
    MoveRoutine(e, state, NoteActionHint::Move);
}

void PianoRoll::Viewport::CopyNote(PointerEventArgs& e, CaptureOperationState state)
{
    MoveRoutine(e, state, NoteActionHint::MoveCopy);
}

void PianoRoll::Viewport::ResizeNoteStart(PointerEventArgs& e, CaptureOperationState state)
{
    MoveRoutine(e, state, NoteActionHint::ResizeStart);
}

void PianoRoll::Viewport::MoveRoutine(PointerEventArgs& e, CaptureOperationState state, NoteActionHint hint)
{
    PianoRollTrack* track = pianoRoll.Track();
    UndoRedoManager* undo = pianoroll::Undo();
    if (!track || !pianoRoll.Song() || !undo)
        return;
    const bool starting = state == CaptureOperationState::Starting;
    const bool final = state == CaptureOperationState::Ending;
    Project& project = *pianoRoll.Song()->Project();
    project.LockPlayerWrite();
    if (!starting && undo->HasTransactionInProgress())
        undo->RestoreTransaction();
    // Ctrl pressed or released during the drag switches at once (the drag updates on keys).
    const bool ctrl = ParentWindow() && HasModifier(GetModifierKeys(), ModifierKeys::Control);
    const bool copy = (ctrl && captureOperation == &moveNote) || captureOperation == &copyNote;

    Point pointer = e.Position();
    auto* gizmo = captureOperation ? dynamic_cast<PianoRollCaptureGizmo*>(captureOperation->Gizmo()) : nullptr;
    int32_t grabbedStart = 0;
    Note* grabbed = nullptr;
    if (gizmo) {
        grabbed = track->GetNoteAt(gizmo->NoteIndex, grabbedStart);
        grabbedStart += grabbed ? grabbed->Tick() : 0;
        pointer = pointer + captureToGizmoVirtualPos;
    } else {
        PatternNoteIndex location;
        grabbed = track->FindNotePlayingAt(captureTick, captureNoteValue, location, grabbedStart);
    }
    if (!grabbed) {
        project.UnlockPlayerWrite();
        if (final && undo->HasTransactionInProgress())
            undo->EndTransaction();
        return;
    }
    // The tag finds the grabbed note again once the selection is re-created,
    // whichever way Ctrl ends up.
    if (starting) {
        pianoRoll.ClearSelectedNotesTag();
        grabbed->Tag();
    }
    const int32_t pointerTick = PixelXToTick(pointer.x, true, false, SnapMode::Off);
    const int32_t newStart = pianoRoll.SnapTick(grabbedStart + (pointerTick - captureTick), SnapMode::Auto);
    const int32_t deltaTick = newStart - grabbedStart;
    const int32_t row = PixelYToNoteValue(pointer.y, true, false);
    const int32_t deltaValue = hint == NoteActionHint::ResizeStart ? 0 : row - captureNoteValue;
    if (deltaValue != 0)
        captureChangedNoteValue = true;
    pianoRoll.MoveSelectedNotes(deltaTick, deltaValue, hint, copy, final);
    pianoRoll.UnlockPlayerWriteStampingTrack();
    if (captureChangedNoteValue && hint != NoteActionHint::ResizeStart)
        PlayPreviewNote(row);
    if (gizmo && captureOperation == &copyNote)
        gizmo->DisplayPosition = e.Position() + captureToGizmoDisplayPos;
    if (!final)
        return;
    if (!copy)
        if (const Note* tagged = pianoRoll.GetFirstTaggedSelectedNote())
            pianoRoll.SetNoteDuration(tagged->Duration());
    ResetPreviewNote(true);
}

} // namespace ostra
