/*
 * Positions a cursor on one note at a time within a window of song ticks. The constructor finds
 * the first note and Next moves on until nothing is left. Two phases share instanceIndex_ and
 * noteIndex_: while longNotes_ is set, noteIndex_ is a position in an instance's list of carried
 * notes, afterwards a position in a pattern's notes. Index hides that difference from readers such
 * as Tick, and a negative noteIndex_ marks the end in both phases.
 */
#include "model/song/NoteIterator.h"

#include "model/song/Note.h"
#include "model/song/PianoRollPattern.h"
#include "model/song/PianoRollTrack.h"
#include "model/song/Song.h"

namespace ostra {

NoteIterator::NoteIterator(PianoRollTrack& track, int32_t tickStart, int32_t tickEnd, NoteIteratorFlags flags)
    : track_(&track),
      tickStart_(tickStart),
      tickEnd_(tickEnd),
      includeStartOverlap_(HasFlag(flags, NoteIteratorFlags::IncludeStartOverlap)),
      includeSlideExtensions_(HasFlag(flags, NoteIteratorFlags::IncludeSlideExtensions))
{
    instanceIndexStart_ = track.FindPatternInstanceIndexAtTick(tickStart, PatternSearchMode::NextIfNotFound);
    if (instanceIndexStart_ < 0) {
        // Past the last instance only notes carried out of it can still sound.
        if (includeStartOverlap_ && !track.PatternInstances().empty()) {
            instanceIndex_ = int32_t(track.PatternInstances().size()) - 1;
            if (FindNextLongNote()) {
                instanceIndexStart_ = instanceIndex_;
                longNotes_ = true;
                return;
            }
        }
        MarkDone();
        return;
    }
    // The list kept for the preceding instance also holds notes carried into it from further back,
    // so this one list is enough.
    if (includeStartOverlap_ && instanceIndexStart_ > 0) {
        instanceIndex_ = instanceIndexStart_ - 1;
        noteIndex_ = -1;
        if (FindNextLongNote()) {
            instanceIndexStart_ = instanceIndex_;
            longNotes_ = true;
            return;
        }
    }
    noteIndex_ = -1;
    instanceIndex_ = instanceIndexStart_;
    if (!FindNextNote())
        MarkDone();
}

ostra::Note* NoteIterator::Note() const
{
    return Done() ? nullptr : track_->GetNoteAt(Index());
}

PatternNoteIndex NoteIterator::Index() const
{
    if (Done())
        return PatternNoteIndex::Invalid;
    if (longNotes_)
        return track_->GetCachedLongNotes(instanceIndex_).at(size_t(noteIndex_));
    return {instanceIndex_, noteIndex_};
}

bool NoteIterator::Next()
{
    if (Done())
        return false;
    if (longNotes_) {
        if (FindNextLongNote())
            return true;
        // The carried list belonged to the instance before the ones to walk, so one step forward
        // lands on the first of them. If it was the track's last instance, the step goes past the
        // end and FindNextNote returns false.
        longNotes_ = false;
        instanceIndex_ += 1;
        noteIndex_ = -1;
    }
    if (FindNextNote())
        return true;
    MarkDone();
    return false;
}

// Read through Index, so that while carried notes are reported the tick is
// that of the note reported rather than of an unrelated cache position.
int32_t NoteIterator::Tick() const
{
    int32_t instanceStart = 0;
    const ostra::Note* note = Done() ? nullptr : track_->GetNoteAt(Index(), instanceStart);
    return note ? instanceStart + note->Tick() : 0;
}

int32_t NoteIterator::Bar() const
{
    return track_->GetSong()->GetBarAtTick(Tick());
}

// The end is exclusive. A note at 100 lasting 50 with a slide extension of 20 ends at 150, or at
// 170 when extensions count, so only then does it still sound at tick 160.
int32_t NoteIterator::NoteEnd(const ostra::Note& note, int32_t start) const
{
    return start + note.Duration() + (includeSlideExtensions_ ? note.SlideExtension() : 0);
}

// On failure the indices stay as they were, so the caller has to reset noteIndex_ before walking a
// pattern.
bool NoteIterator::FindNextLongNote()
{
    const auto& carried = track_->GetCachedLongNotes(instanceIndex_);
    for (int32_t k = noteIndex_ + 1; k < int32_t(carried.size()); ++k) {
        int32_t instanceStart = 0;
        const ostra::Note* note = track_->GetNoteAt(carried[size_t(k)], instanceStart);
        if (!note)
            continue;
        const int32_t start = instanceStart + note->Tick();
        // The cached list counts slide extensions whatever the flags say, so each entry is tested
        // again with this iterator's own NoteEnd.
        if (start <= tickStart_ && tickStart_ < NoteEnd(*note, start)) {
            noteIndex_ = k;
            return true;
        }
    }
    return false;
}

// Notes of a pattern lying at or past its instance's end are not played, so
// the walk leaves an instance there; otherwise such a note could end the walk
// before the notes of the next instance that do start inside the window.
bool NoteIterator::FindNextNote()
{
    const auto& instances = track_->PatternInstances();
    int32_t j = noteIndex_ + 1;
    // The reset of j also runs after a continue, so only the first instance visited resumes in
    // mid-pattern.
    for (int32_t i = instanceIndex_; i < int32_t(instances.size()); ++i, j = 0) {
        const auto* pattern = static_cast<const PianoRollPattern*>(instances[size_t(i)].Pattern);
        if (!pattern)
            continue;
        const int32_t instanceStart = track_->GetPatternInstanceStartTick(i);
        const int32_t instanceLength = track_->GetPatternInstanceLengthInTick(i);
        const auto& notes = pattern->Notes();
        for (; j < int32_t(notes.size()); ++j) {
            const ostra::Note& note = *notes[size_t(j)];
            if (note.Tick() >= instanceLength)
                break;
            const int32_t start = instanceStart + note.Tick();
            if (start >= tickEnd_)
                return false;
            // For a window starting at 100, a note at 90 lasting 20 ends at 110 and is reported
            // only with start overlap on.
            if (start >= tickStart_ || (includeStartOverlap_ && NoteEnd(note, start) > tickStart_)) {
                instanceIndex_ = i;
                noteIndex_ = j;
                return true;
            }
        }
    }
    return false;
}

} // namespace ostra
