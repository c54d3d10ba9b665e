// The undo step of a drag on a note's slide or release handle: one pattern,
// or the patterns of the selection when the note is one of several selected
// notes, which then start again from the model before the drag.
#include "editors/pianoroll/PianoRollEditing.h"
#include "editors/pianoroll/PianoRollViewport.h"
#include "model/project/Project.h"
#include "model/song/PianoRollTrack.h"
#include "model/song/Song.h"

namespace ostra {

bool PianoRoll::Viewport::LockForHandleDrag(PatternNoteIndex location, bool multi, CaptureOperationState state)
{
    PianoRollTrack* track = pianoRoll.Track();
    UndoRedoManager* undo = pianoroll::Undo();
    if (!track || !pianoRoll.Song() || !undo || !track->GetNoteAt(location))
        return false;
    Project& project = *pianoRoll.Song()->Project();
    if (state == CaptureOperationState::Starting) {
        if (multi)
            undo->BeginTransaction(pianoRoll.GetSelectionScopeAndIds());
        else
            undo->BeginTransaction(TransactionScope::Pattern,
                                   track->PatternInstances()[size_t(location.PatternInstanceIndex)].Pattern->Id());
        project.LockPlayerWrite();
        return true;
    }
    if (!undo->HasTransactionInProgress())
        return false;
    project.LockPlayerWrite();
    if (multi)
        undo->RestoreTransaction();
    return true;
}

void PianoRoll::Viewport::UnlockAfterHandleDrag(PatternNoteIndex location, CaptureOperationState state)
{
    pianoRoll.UnlockPlayerWriteStampingTrack();
    pianoRoll.Track()->InvalidateCumulativeCache(location.PatternInstanceIndex);
    if (state == CaptureOperationState::Ending)
        pianoroll::Undo()->EndTransaction();
    MarkDirty();
}

} // namespace ostra
