/*
 * Maintains the set of selected notes and the selection rectangle, which are separate state: a
 * rectangle can be set without touching the notes. Drags enter through UpdateSelection, which
 * turns pointer positions into a tick and pitch range, stores it with SetSelectionRect and then
 * rebuilds the note set from it. Notes are held as instance and note indices, so they must be
 * resolved through the track before use.
 */
#include <algorithm>

#include "editors/pianoroll/PianoRoll.h"
#include "editors/pianoroll/PianoRollViewport.h"
#include "model/song/Note.h"
#include "model/song/NoteIterator.h"
#include "model/song/PianoRollPattern.h"
#include "model/song/PianoRollTrack.h"
#include "model/song/Song.h"

namespace ostra {

void PianoRoll::AddNoteToSelection(PatternNoteIndex location) { selectedNotes.Add(location, 0); }

void PianoRoll::RemoveNoteFromSelection(PatternNoteIndex location) { selectedNotes.Remove(location); }

void PianoRoll::ClearSelection()
{
    selectedNotes.Clear();
    MarkDirty();
}

// The old selection is cleared even when there is no track or song to select from.
void PianoRoll::SelectAll()
{
    ClearSelection();
    if (!track || !Song())
        return;
    for (NoteIterator it = track->GetNoteIterator(0, Song()->LengthInTicks(), NoteIteratorFlags::None); !it.Done();
         it.Next())
        selectedNotes.Add(it.PatternNoteIndex(), 0);
}

void PianoRoll::SelectNotesInPattern(int32_t instanceIndex)
{
    ClearSelection();
    if (!track || instanceIndex < 0 || instanceIndex >= int32_t(track->PatternInstances().size()))
        return;
    const auto* pattern = static_cast<const PianoRollPattern*>(track->PatternInstances()[size_t(instanceIndex)].Pattern);
    if (!pattern)
        return;
    // Notes past the instance's length belong to it too.
    for (int32_t n = 0; n < int32_t(pattern->Notes().size()); n++)
        selectedNotes.Add(PatternNoteIndex(instanceIndex, n), 0);
}

void PianoRoll::ClearSelectionRect()
{
    // -1 in all four fields means there is no rectangle.
    selectionRectTickMin = selectionRectTickMax = selectionRectNoteMin = selectionRectNoteMax = -1;
    MarkDirty();
}

void PianoRoll::SetSelectionRect(int32_t tickMin, int32_t tickMax, bool updateNotes)
{
    // Note bounds of -1 make the range cover time only: IsNoteInSelectionRect then skips the pitch
    // test.
    SetSelectionRect(tickMin, tickMax, -1, -1, updateNotes);
}

void PianoRoll::SetSelectionRect(int32_t tickMin, int32_t tickMax, int32_t noteMin, int32_t noteMax, bool updateNotes)
{
    // An empty range removes the rectangle but leaves the selected notes alone, even with
    // updateNotes set.
    if (tickMin >= tickMax || noteMax < noteMin) {
        ClearSelectionRect();
        return;
    }
    selectionRectTickMin = tickMin;
    selectionRectTickMax = tickMax;
    selectionRectNoteMin = noteMin;
    selectionRectNoteMax = noteMax;
    MarkDirty();
    if (updateNotes)
        UpdateSelectedNotesFromSelectionRect();
}

// Ticks are tested as half-open ranges and pitches as inclusive ones. For a rectangle from 0 to
// 480, a note from 400 to 520 is inside, while one that starts at 480 is not.
bool PianoRoll::IsNoteInSelectionRect(const Note& note, int32_t instanceStartTick) const
{
    if (!IsSelectionRectValid())
        return false;
    // A note's tick counts from the start of its pattern, so the instance's start is added to
    // compare it with song ticks.
    const int32_t start = instanceStartTick + note.Tick();
    const int32_t end = start + note.Duration();
    if (!(selectionRectTickMin < end && start < selectionRectTickMax))
        return false;
    if (selectionRectNoteMin >= 0 && selectionRectNoteMax >= 0)
        return selectionRectNoteMin <= note.Value() && note.Value() <= selectionRectNoteMax;
    return true;
}

void PianoRoll::UpdateSelectedNotesFromSelectionRect()
{
    ClearSelection();
    if (!IsSelectionRectValid() || !track)
        return;
    const auto& instances = track->PatternInstances();
    // Negative when the range begins after the last instance; the long notes of that last instance
    // are then the only candidates.
    const int32_t first = track->FindPatternInstanceIndexAtTick(selectionRectTickMin, PatternSearchMode::NextIfNotFound);
    // Long notes of the instance before still sound inside the range.
    const int32_t before = first < 0 ? int32_t(instances.size()) - 1 : first - 1;
    if (before >= 0)
        for (PatternNoteIndex location : track->GetCachedLongNotes(before)) {
            // Filled in by GetNoteAt with the start of the instance that holds the note.
            int32_t start = 0;
            if (const Note* note = track->GetNoteAt(location, start); note && IsNoteInSelectionRect(*note, start))
                selectedNotes.Add(location, 0);
        }
    if (first < 0)
        return;
    for (int32_t i = first; i < int32_t(instances.size()); i++) {
        const int32_t start = track->GetPatternInstanceStartTick(i);
        // Stopping here relies on the instances being ordered by start tick.
        if (start >= selectionRectTickMax)
            break;
        const int32_t length = track->GetPatternInstanceLengthInTick(i);
        const auto* pattern = static_cast<const PianoRollPattern*>(instances[size_t(i)].Pattern);
        if (!pattern)
            continue;
        const auto& notes = pattern->Notes();
        // Also relies on order: the loop ends at the first note at or past the instance's length,
        // so hidden notes are not caught by the rectangle, unlike in SelectNotesInPattern.
        for (int32_t n = 0; n < int32_t(notes.size()) && notes[size_t(n)]->Tick() < length; n++)
            if (IsNoteInSelectionRect(*notes[size_t(n)], start))
                selectedNotes.Add(PatternNoteIndex(i, n), 0);
    }
}

void PianoRoll::UpdateSelection(Point pointer, int32_t anchorTick, int32_t anchorNoteValue, bool timeOnly)
{
    const int32_t t = viewport->PixelXToTick(pointer.x, true, true, SnapMode::Off);
    // Rows count up from the bottom of the grid. With rows 10 pixels high and a virtual height of
    // 1080, a y of 1055 including scroll gives -25 / -10 = 2, which is note 14 once the 12 below
    // is added. The clamp keeps drags beyond the grid on its 108 rows.
    const int32_t row = (pointer.y + ScrollY() - VirtualSizeY()) / -noteSizeY;
    // Both ends snap outward, whichever way the drag runs.
    const int32_t lo = SnapTick(std::min(t, anchorTick), SnapMode::Down);
    // With a snap of 120 ticks, a drag between 130 and 250 selects 120 to 360.
    const int32_t hi = SnapTick(std::max(t, anchorTick), SnapMode::Up);
    if (!timeOnly) {
        const int32_t v = std::clamp(row + 12, 12, 119);
        SetSelectionRect(lo, hi, std::min(v, anchorNoteValue), std::max(v, anchorNoteValue), true);
        return;
    }
    if (lo >= hi) {
        ClearSelectionRect();
        return;
    }
    SetSelectionRect(lo, hi, true);
}

// Finds the bounds of the selection in song ticks and pitch. The locations name the notes with the
// earliest start, latest end, lowest and highest pitch, in that order; on a tie the first entry
// found stays. If no location resolves, it returns false with bounds of -1 and invalid locations.
bool PianoRoll::GetSelectedNotesRange(int32_t& tickMin, int32_t& tickMax, int32_t& noteMin, int32_t& noteMax,
                                      PatternNoteIndex locations[4]) const
{
    tickMin = tickMax = noteMin = noteMax = -1;
    for (int i = 0; i < 4; i++)
        locations[i] = PatternNoteIndex::Invalid;
    if (!track || selectedNotes.Empty())
        return false;
    bool any = false;
    for (const auto& [location, value] : selectedNotes.Entries()) {
        int32_t instanceStart = 0;
        const Note* note = track->GetNoteAt(location, instanceStart);
        if (!note)
            continue;
        const int32_t start = instanceStart + note->Tick();
        const int32_t end = start + note->Duration();
        if (!any || start < tickMin)
            tickMin = start, locations[0] = location;
        if (!any || end > tickMax)
            tickMax = end, locations[1] = location;
        if (!any || note->Value() < noteMin)
            noteMin = note->Value(), locations[2] = location;
        if (!any || note->Value() > noteMax)
            noteMax = note->Value(), locations[3] = location;
        any = true;
    }
    return any;
}

} // namespace ostra
