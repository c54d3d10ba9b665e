// Copy, cut, paste and delete of the selected notes through the program's
// clipboard; notes are pasted at the play head.
#include <algorithm>

#include "editors/pianoroll/PianoRoll.h"
#include "editors/pianoroll/PianoRollEditing.h"
#include "model/base/CorruptedDataError.h"
#include "model/project/Clipboard.h"
#include "model/project/Project.h"
#include "model/song/Note.h"
#include "model/song/PianoRollTrack.h"
#include "model/song/Song.h"

namespace ostra {

bool PianoRoll::CanPaste() const { return Clipboard::ContainsNotes(); }

// Works on clones, so shifting their ticks leaves the track untouched. Notes at 480, 576 and 768
// are stored at 0, 96 and 288, which lets Paste put them at any tick.
void PianoRoll::Copy()
{
    if (!AnyNotesSelected())
        return;
    std::vector<std::unique_ptr<Note>> notes = GetCopyOfSelectedNotes();
    if (notes.empty())
        return;
    // The clones are sorted by tick, so the front one is the earliest and no stored tick becomes
    // negative.
    const int32_t first = notes.front()->Tick();
    // Borrowed pointers; the clones stay owned by the vector above, which outlives the save.
    std::vector<Note*> list;
    list.reserve(notes.size());
    for (auto& note : notes) {
        note->SetTick(note->Tick() - first);
        list.push_back(note.get());
    }
    Clipboard::SaveNotes(list);
    if (OstraStudio* app = OstraStudio::StaticInstance)
        app->DisplayNotification(NotesCopiedToast.Value());
}

void PianoRoll::Cut()
{
    // Must come first, while the selected notes still exist.
    Copy();
    DeleteSelectedNotes(true, true);
}

void PianoRoll::Delete() { DeleteSelectedNotes(true, true); }

void PianoRoll::Paste()
{
    OstraStudio* app = OstraStudio::StaticInstance;
    UndoRedoManager* undo = pianoroll::Undo();
    ostra::Song* song = Song();
    if (!app || !undo || !song)
        return;
    std::optional<std::vector<std::unique_ptr<Note>>> notes;
    try {
        notes = Clipboard::LoadNotes(song->Project());
    } catch (const CorruptedDataError& error) {
        // A damaged blob changes nothing.
        app->DisplayNotification(error.what());
        return;
    }
    // Tested before the undo step opens, so an empty clipboard leaves no step behind.
    if (!notes || notes->empty())
        return;
    int32_t last = 0;
    for (const auto& note : *notes)
        last = std::max(last, note->Tick());
    const int32_t at = SnapTick(app->SongPlayerDisplayPositionTick(), SnapMode::Auto);
    const int32_t first = pianoroll::InstanceCoveringTick(*track, *song, at);
    // The narrower pattern scope is enough only if the first and last note start in the same
    // instance. Pasting 0, 96 and 288 at tick 384 compares the instances at 384 and 672; a gap or
    // a song end gives -1 and leads to the track scope.
    if (first >= 0 && first == pianoroll::InstanceCoveringTick(*track, *song, int64_t(at) + last))
        undo->BeginTransaction(TransactionScope::Pattern, track->PatternInstances()[size_t(first)].Pattern->Id());
    else
        undo->BeginTransaction(TransactionScope::Track, track->Id());
    song->Project()->LockPlayerWrite();
    const bool placed = RecreateSelectedNotes(*notes, at, 0, NoteActionHint::Paste, true);
    if (placed)
        track->RemoveUnusedPerNoteParameters();
    // Runs for both outcomes, before the step is closed.
    UnlockPlayerWriteStampingTrack();
    // The step stays even when every note fell outside the song.
    if (placed)
        undo->EndTransaction(false);
    MarkDirty();
}

} // namespace ostra
