// Dragging a note's end lengthens or shortens every selected note by the
// same number of ticks, none below its own snap step nor above 6144 ticks.
#include <algorithm>
#include <set>

#include "editors/pianoroll/PianoRollEditing.h"
#include "editors/pianoroll/PianoRollViewport.h"
#include "model/project/Project.h"
#include "model/song/Note.h"
#include "model/song/PianoRollTrack.h"
#include "model/song/Song.h"

namespace ostra {

// The starting call changes no lengths: it settles the selection and opens the undo step for it.
// Later calls restore that step before applying the whole offset, since otherwise the offsets of
// successive updates would add up.
void PianoRoll::Viewport::ResizeNote(PointerEventArgs& e, CaptureOperationState state)
{
    PianoRollTrack* track = pianoRoll.Track();
    UndoRedoManager* undo = pianoroll::Undo();
    if (!track || !pianoRoll.Song() || !undo)
        return;
    Project& project = *pianoRoll.Song()->Project();
    const bool starting = state == CaptureOperationState::Starting;
    const bool final = state == CaptureOperationState::Ending;
    if (!starting) {
        project.LockPlayerWrite();
        if (undo->HasTransactionInProgress())
            undo->RestoreTransaction();
    }
    PatternNoteIndex location;
    int32_t grabbedStart = 0;
    Note* grabbed = track->FindNotePlayingAt(captureTick, captureNoteValue, location, grabbedStart);
    if (starting) {
        if (grabbed)
            SelectSingleNoteIfNotInSelection(location);
        if (const TransactionScopeList scopes = pianoRoll.GetSelectionScopeAndIds(); !scopes.empty())
            undo->BeginTransaction(scopes);
        MarkDirty();
        return;
    }
    // The lock taken above has to be released on this path too. Without an open undo step nothing
    // is edited, so no change escapes undo.
    if (!grabbed || !undo->HasTransactionInProgress()) {
        project.UnlockPlayerWrite();
        if (final && undo->HasTransactionInProgress())
            undo->EndTransaction();
        return;
    }
    // The grabbed note's end is snapped and the others take over the difference. A note at 96
    // lasting 48 ends at 144; if the pointer snaps to 192, delta is 48 and a selected note of 24
    // ticks becomes 72.
    const int32_t end = pianoRoll.SnapTick(PixelXToTick(e.X(), true, false, SnapMode::Off), SnapMode::Auto);
    const int32_t delta = end - (grabbedStart + grabbed->Duration());
    const auto& instances = track->PatternInstances();
    std::set<const Note*> resized;
    for (const auto& [selected, value] : pianoRoll.SelectedNotes().Entries()) {
        int32_t instanceStart = 0;
        Note* note = track->GetNoteAt(selected, instanceStart);
        // A pattern placed twice shows one note at two locations.
        if (!note || !resized.insert(note).second)
            continue;
        // A note already shorter than the snap step keeps its length as the minimum: with a step
        // of 24 and a duration of 10, shortening leaves it at 10 instead of stretching it to 24.
        const int32_t minimum =
            std::min(pianoRoll.GetSnapSizeAtTick(instanceStart + note->Tick()), note->Duration());
        note->SetDuration(std::clamp(note->Duration() + delta, minimum, Note::MaxDuration));
        Pattern* pattern = instances[size_t(selected.PatternInstanceIndex)].Pattern;
        pianoRoll.FirePatternChanged(pattern);
        pianoRoll.PatternHash().insert(pattern);
    }
    // Stamped like every other edit, so a playing song hears the new lengths.
    pianoRoll.UnlockPlayerWriteStampingTrack();
    track->InvalidateCumulativeCache(pianoRoll.PatternHash());
    if (final) {
        pianoRoll.SetNoteDuration(grabbed->Duration());
        undo->EndTransaction(false);
    }
    MarkDirty();
}

} // namespace ostra
