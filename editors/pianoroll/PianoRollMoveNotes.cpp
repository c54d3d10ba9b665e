// Moving, copying, transposing and start-resizing the selected notes: the
// selection is copied, removed (unless copied) and put back shifted, with
// one-bar instances made where notes land outside every instance.
#include <algorithm>
#include <cstdint>

#include "editors/pianoroll/PianoRoll.h"
#include "editors/pianoroll/PianoRollEditing.h"
#include "model/project/Project.h"
#include "model/song/Note.h"
#include "model/song/PianoRollPattern.h"
#include "model/song/PianoRollTrack.h"
#include "model/song/Song.h"
#include "platform/log/Log.h"

namespace ostra {

// Calls before the final one leave the transaction open, and the next call joins it instead of
// beginning another, so a whole drag makes one undo step.
void PianoRoll::MoveSelectedNotes(int32_t deltaTicks, int32_t deltaValue, NoteActionHint hint, bool copy, bool final)
{
    UndoRedoManager* undo = pianoroll::Undo();
    if (!undo || !track || !Song())
        return;
    // Cloned first, because a move deletes the selected notes below and RecreateSelectedNotes
    // builds the moved ones from these copies.
    std::vector<std::unique_ptr<Note>> notes = GetCopyOfSelectedNotes();
    const Pattern* single = GetNoteListSinglePattern(notes, deltaTicks);
    if (undo->HasTransactionInProgress()) {
        // Notes leaving their pattern widen the step to the whole track.
        if (undo->InProgressScope() == TransactionScope::Pattern && !single) {
            // The pattern's transaction is rolled back and dropped before the wider one begins, so
            // the track is captured as it was before the narrower step.
            undo->RestoreTransaction();
            undo->AbortTransaction();
            undo->BeginTransaction(TransactionScope::Track, track->Id());
        }
    } else if (single) {
        undo->BeginTransaction(TransactionScope::Pattern, single->Id());
    } else {
        undo->BeginTransaction(TransactionScope::Track, track->Id());
    }
    const bool changes = deltaTicks != 0 || deltaValue != 0;
    bool stillOpen = true;
    if (changes) {
        if (!copy)
            DeleteSelectedNotes(false, final);
        // False means that no instance could be made and the transaction has already been rolled
        // back and closed, so it must not be ended again below.
        stillOpen = RecreateSelectedNotes(notes, deltaTicks, deltaValue, hint, final);
    }
    if (final && stillOpen) {
        // A final call without any shift drops the transaction, so a click that moves nothing
        // leaves no undo step.
        if (changes)
            undo->EndTransaction(false);
        else
            undo->AbortTransaction();
    }
    MarkDirty();
}

namespace {

// Where one note goes: its shift, new start (wide: pasted ticks come from
// outside the program) and whether it stays inside the song and the keys.
struct NotePlacement {
    int32_t shift = 0;
    int64_t tick = 0;
    int32_t value = 0;
    int32_t minimumDuration = 0;
    bool kept = false;
};

// Works out the placement without touching the model, so RecreateSelectedNotes knows which notes
// stay before it makes instances for them.
NotePlacement PlaceNote(const PianoRoll& roll, const Note& note, int32_t deltaTicks, int32_t deltaValue,
                        PianoRoll::NoteActionHint hint, int32_t songEnd)
{
    using Hint = PianoRoll::NoteActionHint;
    NotePlacement p;
    p.shift = deltaTicks;
    if (hint == Hint::ResizeStart) {
        // The start moves right by at most the length less one step, left down to tick 0.
        p.minimumDuration = std::min(roll.GetSnapSizeAtTick(note.Tick()), note.Duration());
        // With a snap size of 120, a note at 960 lasting 480 can start at most 360 later, at 1320,
        // which leaves it 120 long. Pulled left by 1000 it stops at tick 0, a shift of -960. A
        // note no longer than the snap size cannot start later at all.
        p.shift = deltaTicks > 0 ? std::min(note.Duration() - p.minimumDuration, deltaTicks)
                                 : std::max(-note.Tick(), deltaTicks);
    }
    p.tick = int64_t(note.Tick()) + p.shift;
    p.value = note.Value() + deltaValue;
    const bool dropsBeforeZero = hint == Hint::Transpose || hint == Hint::Translate || hint == Hint::Paste;
    // Tested before the clamp below: transposed, translated and pasted notes that would begin
    // before tick 0 are dropped, while with other hints they are put at tick 0.
    p.kept = p.tick < songEnd && (!dropsBeforeZero || p.tick >= 0) && Note::IsValidNoteValue(p.value);
    p.tick = std::max<int64_t>(p.tick, 0);
    return p;
}

// Names a placed note by bar, local tick and value, since its index can change as later notes are
// added to or deleted from the same pattern.
struct PlacedNote {
    int32_t instanceBar;
    int32_t tick;
    int32_t value;
};

} // namespace

bool PianoRoll::RecreateSelectedNotes(const std::vector<std::unique_ptr<Note>>& notes, int32_t deltaTicks,
                                      int32_t deltaValue, NoteActionHint hint, bool final)
{
    ostra::Song* song = Song();
    UndoRedoManager* undo = pianoroll::Undo();
    if (!track || !song || !undo)
        return false;
    const int32_t songEnd = song->LengthInTicks();
    std::vector<NotePlacement> placements;
    placements.reserve(notes.size());
    for (const auto& note : notes)
        placements.push_back(PlaceNote(*this, *note, deltaTicks, deltaValue, hint, songEnd));

    // Every instance the notes need is made before any note is placed, and
    // only for notes that stay, so no instance is left empty.
    for (const NotePlacement& p : placements) {
        if (!p.kept)
            continue;
        // The cast loses nothing, as a kept tick is at least 0 and below songEnd. Two notes in the
        // same empty bar share one instance, because the second finds the one made for the first.
        const int32_t bar = song->GetBarAtTick(int32_t(p.tick));
        if (track->FindPatternInstanceIndexAtBar(bar) >= 0)
            continue;
        PianoRollPattern* pattern = track->CreatePianoRollPattern();
        if (!pattern || track->CreatePatternInstance(pattern, bar, 1) < 0) {
            Log::LogMessage(LogSeverity::Warning, "PianoRoll: no pattern could be made for the notes; nothing moved");
            if (undo->HasTransactionInProgress()) {
                // The rollback also brings back the originals that MoveSelectedNotes deleted
                // within this transaction.
                undo->RestoreTransaction();
                undo->AbortTransaction();
            }
            return false;
        }
    }

    std::vector<PlacedNote> placed;
    placed.reserve(notes.size());
    const auto& instances = track->PatternInstances();
    for (size_t i = 0; i < notes.size(); i++) {
        const NotePlacement& p = placements[i];
        if (!p.kept)
            continue;
        const Note& source = *notes[i];
        std::unique_ptr<Note> note = source.Clone();
        // The slide's target moves with the note but is clamped, where an invalid note value drops
        // the note: a target of 118 moved up by 5 becomes 119.
        if (source.IsSlideNote())
            note->SetSlideNoteTarget(std::clamp(source.SlideNoteTarget() + deltaValue, 12, 119));
        note->SetValue(p.value);
        // Starting 960 ticks earlier turns a length of 480 into 1440, so the end stays where it
        // was unless MaxDuration cuts it short.
        if (hint == NoteActionHint::ResizeStart)
            note->SetDuration(std::min(std::max(p.minimumDuration, source.Duration() - p.shift), Note::MaxDuration));
        const int32_t songTick = int32_t(p.tick);
        const int32_t index = track->FindPatternInstanceIndexAtBar(song->GetBarAtTick(songTick));
        auto* pattern = static_cast<PianoRollPattern*>(instances[size_t(index)].Pattern);
        const int32_t localTick = songTick - track->GetPatternInstanceStartTick(index);
        note->SetTick(localTick);
        int32_t existing = -1;
        // A note already at that tick and value gives way, even one placed earlier in this loop.
        if (pattern->FindNoteAt(localTick, p.value, existing) && existing >= 0)
            pattern->DeleteNoteAt(existing);
        pattern->AddNote(std::move(note));
        placed.push_back({instances[size_t(index)].Bar, localTick, p.value});
        if (final)
            FirePatternChanged(pattern);
    }

    // Indices are resolved once every instance exists.
    ClearSelection();
    patternHash.clear();
    for (const PlacedNote& p : placed) {
        const int32_t index = track->FindPatternInstanceIndexAtBar(p.instanceBar);
        auto* pattern = static_cast<PianoRollPattern*>(instances[size_t(index)].Pattern);
        int32_t noteIndex = -1;
        if (pattern->FindNoteAt(p.tick, p.value, noteIndex) && noteIndex >= 0)
            selectedNotes.Add(PatternNoteIndex(index, noteIndex), 0);
        patternHash.insert(pattern);
    }
    track->InvalidateCumulativeCache(patternHash);
    return true;
}

} // namespace ostra
