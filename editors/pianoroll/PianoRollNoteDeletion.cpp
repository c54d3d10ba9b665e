// Deleting the selected notes, or one note, from the edited track.
#include <set>
#include <unordered_set>

#include "editors/pianoroll/PianoRoll.h"
#include "editors/pianoroll/PianoRollEditing.h"
#include "model/project/Project.h"
#include "model/song/Note.h"
#include "model/song/PianoRollPattern.h"
#include "model/song/PianoRollTrack.h"
#include "model/song/Song.h"

namespace ostra {

// With ownTransaction false the caller must have begun the transaction, and neither it nor the
// player lock is handled here. MoveSelectedNotes uses it that way, to keep deletion and
// re-creation in one undo step.
void PianoRoll::DeleteSelectedNotes(bool ownTransaction, bool final)
{
    UndoRedoManager* undo = pianoroll::Undo();
    if (!track || selectedNotes.Empty() || (ownTransaction && !undo))
        return;
    const auto& instances = track->PatternInstances();
    // A note selected through two instances is deleted once.
    std::unordered_set<const Note*> doomed;
    std::set<PianoRollPattern*> patterns;
    // If instances 2 and 5 show the same pattern and note 3 is selected in both, two entries lead
    // to one note and one pattern.
    for (const auto& [location, value] : selectedNotes.Entries())
        if (const Note* note = track->GetNoteAt(location)) {
            doomed.insert(note);
            patterns.insert(static_cast<PianoRollPattern*>(instances[size_t(location.PatternInstanceIndex)].Pattern));
        }
    patternHash.insert(patterns.begin(), patterns.end());
    track->InvalidateCumulativeCache(patternHash);
    if (ownTransaction) {
        undo->BeginTransaction(TransactionScope::Track, track->Id());
        Song()->Project()->LockPlayerWrite();
    }
    // By identity, one pass per pattern from its end: a note already gone is skipped.
    for (PianoRollPattern* pattern : patterns)
        for (int32_t i = int32_t(pattern->Notes().size()) - 1; i >= 0; i--)
            if (doomed.count(pattern->Notes()[size_t(i)].get()))
                pattern->DeleteNoteAt(i);
    // Has to come before ClearSelection, as it still reads the selection's entries to find the
    // patterns.
    if (final)
        for (const auto& [location, value] : selectedNotes.Entries())
            FirePatternChanged(instances[size_t(location.PatternInstanceIndex)].Pattern);
    ClearSelection();
    if (ownTransaction) {
        UnlockPlayerWriteStampingTrack();
        undo->EndTransaction();
    }
}

// Deletes the note whether or not it is selected, and keeps the rest of the selection on the notes
// it was on.
void PianoRoll::DeleteSingleNote(PatternNoteIndex location)
{
    UndoRedoManager* undo = pianoroll::Undo();
    Note* note = track ? track->GetNoteAt(location) : nullptr;
    if (!undo || !note)
        return;
    auto* pattern =
        static_cast<PianoRollPattern*>(track->PatternInstances()[size_t(location.PatternInstanceIndex)].Pattern);
    undo->BeginTransaction(TransactionScope::Track, track->Id());
    Song()->Project()->LockPlayerWrite();
    // The note pointer must not be used after this; the renumbering below works from location
    // alone.
    pattern->DeleteNote(note);
    UnlockPlayerWriteStampingTrack();
    // Every instance of the pattern saw the note go.
    NoteSelection renumbered;
    // Later notes of the pattern move down by one. If note 4 goes, a selected 3 stays 3, 4 is
    // dropped and 6 becomes 5, in each instance of that pattern, while entries in other patterns
    // are kept unchanged. Without this the selection would point at neighbouring notes.
    for (const auto& [selected, value] : selectedNotes.Entries()) {
        const bool samePattern = track->PatternInstances()[size_t(selected.PatternInstanceIndex)].Pattern == pattern;
        if (!samePattern || selected.NoteIndex < location.NoteIndex)
            renumbered.Add(selected, value);
        else if (selected.NoteIndex > location.NoteIndex)
            renumbered.Add(PatternNoteIndex(selected.PatternInstanceIndex, selected.NoteIndex - 1), value);
    }
    selectedNotes = std::move(renumbered);
    track->InvalidateCumulativeCache(pattern);
    FirePatternChanged(pattern);
    undo->EndTransaction();
    MarkDirty();
}

} // namespace ostra
