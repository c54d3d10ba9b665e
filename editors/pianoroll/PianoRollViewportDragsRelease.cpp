// Dragging a manual release handle, or a press with the release key held:
// the release point follows the pointer's tick inside the note; its first
// tick removes it. Other selected notes follow.
#include <algorithm>

#include "editors/pianoroll/PianoRollCaptureGizmo.h"
#include "editors/pianoroll/PianoRollViewport.h"
#include "model/song/Note.h"
#include "model/song/PianoRollTrack.h"

namespace ostra {

void PianoRoll::Viewport::MoveManualRelease(PointerEventArgs& e, CaptureOperationState state)
{
    ReleaseRoutine(e, state, false);
}

void PianoRoll::Viewport::CreateManualRelease(PointerEventArgs& e, CaptureOperationState state)
{
    ReleaseRoutine(e, state, true);
}

namespace {

// The last allowed release is one tick before the note's end: for a duration of 48, 60 becomes 47
// and -5 becomes 0. The inner max keeps the upper bound from falling below 0, which std::clamp
// does not allow.
int32_t ClampRelease(int32_t release, const Note& note) { return std::clamp(release, 0, std::max(note.Duration() - 1, 0)); }

} // namespace

void PianoRoll::Viewport::ReleaseRoutine(PointerEventArgs& e, CaptureOperationState state, bool create)
{
    // A new release point has no handle, so the note comes from the press and the handle placement
    // below is skipped.
    auto* gizmo = create ? nullptr : static_cast<PianoRollCaptureGizmo*>(moveManualRelease.Gizmo());
    const PatternNoteIndex location = create ? captureNoteIndex : gizmo->NoteIndex;
    const bool multi = pianoRoll.IsNoteSelected(location) && pianoRoll.SelectedNotes().Size() > 1;
    if (!LockForHandleDrag(location, multi, state))
        return;
    PianoRollTrack& track = *pianoRoll.Track();
    int32_t instanceStart = 0;
    Note& note = *track.GetNoteAt(location, instanceStart);
    const int32_t noteStart = instanceStart + note.Tick();
    int32_t x = e.X();
    if (gizmo) {
        x += captureToGizmoVirtualPos.x;
        const int32_t first = int32_t(TickToPixelX(noteStart, true));
        const int32_t last = int32_t(TickToPixelX(noteStart + std::max(note.Duration() - 1, 0), true));
        // The handle slides freely with the pointer between the note's first and last tick, while
        // the release itself snaps to the grid.
        gizmo->DisplayPosition = ReleaseGizmoPosition(noteStart, note);
        gizmo->DisplayPosition.x = std::clamp(e.X(), first, std::max(first, last));
        gizmo->DisplayPosition.y -= gizmo->Radius;
    }
    note.SetManualRelease(ClampRelease(PixelXToTick(x, true, false, SnapMode::Auto) - noteStart, note));
    const int32_t release = note.ManualRelease();
    if (multi) {
        // A new release point gives the others the same distance from their own start. A moved one
        // shifts existing points by the same amount: if the grabbed one goes from 10 to 16,
        // another at 20 goes to 26.
        for (Note* other : pianoRoll.OtherSelectedNotes(&note)) {
            if (create)
                other->SetManualRelease(ClampRelease(release, *other));
            else if (other->HasManualRelease())
                other->SetManualRelease(ClampRelease(other->ManualRelease() + release - captureManualRelease, *other));
        }
    }
    UnlockAfterHandleDrag(location, state);
}

} // namespace ostra
