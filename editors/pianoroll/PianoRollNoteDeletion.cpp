// Deleting the selected notes, or one note, from the edited track.
#include <set>
#include <utility>
#include <vector>

#include "editors/pianoroll/PianoRoll.h"
#include "editors/pianoroll/PianoRollEditing.h"
#include "model/project/Project.h"
#include "model/song/Note.h"
#include "model/song/PianoRollPattern.h"
#include "model/song/PianoRollTrack.h"
#include "model/song/Song.h"

namespace ostra {

void PianoRoll::DeleteSelectedNotes(bool ownTransaction, bool final)
{
    UndoRedoManager* undo = pianoroll::Undo();
    if (!track || selectedNotes.Empty() || (ownTransaction && !undo))
        return;
    const auto& instances = track->PatternInstances();
    // A note selected through two instances is deleted once.
    std::vector<std::pair<PianoRollPattern*, const Note*>> doomed;
    std::set<const Note*> seen;
    for (const auto& [location, value] : selectedNotes.Entries()) {
        const Note* note = track->GetNoteAt(location);
        if (note && seen.insert(note).second) {
            auto* pattern = static_cast<PianoRollPattern*>(instances[size_t(location.PatternInstanceIndex)].Pattern);
            doomed.emplace_back(pattern, note);
            patternHash.insert(pattern);
        }
    }
    track->InvalidateCumulativeCache(patternHash);
    if (ownTransaction) {
        undo->BeginTransaction(TransactionScope::Track, track->Id());
        Song()->Project()->LockPlayerWrite();
    }
    // By identity: a note already gone is skipped.
    for (auto [pattern, note] : doomed)
        pattern->DeleteNote(note);
    if (final)
        for (const auto& [location, value] : selectedNotes.Entries())
            FirePatternChanged(instances[size_t(location.PatternInstanceIndex)].Pattern);
    ClearSelection();
    if (ownTransaction) {
        UnlockPlayerWriteStampingTrack();
        undo->EndTransaction();
    }
}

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
    pattern->DeleteNote(note);
    UnlockPlayerWriteStampingTrack();
    // Every instance of the pattern saw the note go.
    NoteSelection renumbered;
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
