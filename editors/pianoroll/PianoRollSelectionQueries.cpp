// What the note commands and the grid's drags ask of the selected notes.
#include <algorithm>
#include <set>

#include "editors/pianoroll/PianoRoll.h"
#include "editors/pianoroll/PianoRollEditing.h"
#include "model/project/Project.h"
#include "model/song/Note.h"
#include "model/song/PianoRollPattern.h"
#include "model/song/PianoRollTrack.h"
#include "model/song/Song.h"

namespace ostra {

// Releases the player write lock and has the track's player version raised through the callback.
// Needs a bound track and a held lock.
void PianoRoll::UnlockPlayerWriteStampingTrack()
{
    PianoRollTrack* edited = track;
    Song()->Project()->UnlockPlayerWrite([edited] { edited->IncrementPlayerVersion(); });
}

namespace {

// The pattern a selected location's instance places; none for a stale index.
Pattern* InstancePattern(const PianoRollTrack& track, PatternNoteIndex location)
{
    const auto& instances = track.PatternInstances();
    const int32_t i = location.PatternInstanceIndex;
    return i >= 0 && i < int32_t(instances.size()) ? instances[size_t(i)].Pattern : nullptr;
}

} // namespace

// Resets the tags so that GetFirstTaggedSelectedNote finds only the notes tagged afterwards.
void PianoRoll::ClearSelectedNotesTag()
{
    if (!track)
        return;
    for (const auto& [location, value] : selectedNotes.Entries())
        if (Note* note = track->GetNoteAt(location))
            note->Untag();
}

Note* PianoRoll::GetFirstTaggedSelectedNote() const
{
    if (!track)
        return nullptr;
    for (const auto& [location, value] : selectedNotes.Entries())
        if (Note* note = track->GetNoteAt(location); note && note->Tagged())
            return note;
    return nullptr;
}

std::vector<Note*> PianoRoll::OtherSelectedNotes(const Note* grabbed) const
{
    std::vector<Note*> others;
    if (!track)
        return others;
    // Starting the set with the grabbed note leaves it out of the result, even when it is also
    // selected through another placement of its pattern.
    std::set<const Note*> seen{grabbed};
    for (const auto& [location, value] : selectedNotes.Entries())
        if (Note* note = track->GetNoteAt(location); note && seen.insert(note).second)
            others.push_back(note);
    return others;
}

// Returns -1 for an empty selection.
int32_t PianoRoll::GetSelectionMinPatternInstanceIndex() const
{
    int32_t lowest = -1;
    for (const auto& [location, value] : selectedNotes.Entries())
        if (lowest < 0 || location.PatternInstanceIndex < lowest)
            lowest = location.PatternInstanceIndex;
    return lowest;
}

// Compares patterns and not instances, so notes selected in two placements of one pattern still
// count as a single pattern. One stale location is enough to return null.
Pattern* PianoRoll::GetSelectionSinglePattern() const
{
    if (!track || selectedNotes.Empty())
        return nullptr;
    Pattern* single = nullptr;
    for (const auto& [location, value] : selectedNotes.Entries()) {
        Pattern* pattern = InstancePattern(*track, location);
        if (!pattern || (single && pattern != single))
            return nullptr;
        single = pattern;
    }
    return single;
}

// Lists each pattern once however many of its notes are selected, as the scopes for an undo
// transaction. Stale locations are skipped here.
TransactionScopeList PianoRoll::GetSelectionScopeAndIds() const
{
    TransactionScopeList scopes;
    if (!track)
        return scopes;
    for (const auto& [location, value] : selectedNotes.Entries()) {
        const Pattern* pattern = InstancePattern(*track, location);
        if (!pattern)
            continue;
        const TransactionScopeAndId entry(TransactionScope::Pattern, pattern->Id());
        if (std::find(scopes.begin(), scopes.end(), entry) == scopes.end())
            scopes.push_back(entry);
    }
    return scopes;
}

// Clones the selected notes with song ticks in place of pattern ticks: a note at 240 in an
// instance starting at 1920 becomes 2160. A note selected through two placements gives two copies,
// one for each position. The result is sorted by tick and value, and the originals stay unchanged.
std::vector<std::unique_ptr<Note>> PianoRoll::GetCopyOfSelectedNotes() const
{
    std::vector<std::unique_ptr<Note>> copies;
    if (!track)
        return copies;
    copies.reserve(size_t(selectedNotes.Size()));
    for (const auto& [location, value] : selectedNotes.Entries()) {
        int32_t instanceStart = 0;
        if (const Note* note = track->GetNoteAt(location, instanceStart)) {
            auto copy = note->Clone();
            copy->SetTick(instanceStart + note->Tick());
            copies.push_back(std::move(copy));
        }
    }
    std::stable_sort(copies.begin(), copies.end(),
                     [](const auto& a, const auto& b) { return a->CompareTickAndValue(*b) < 0; });
    return copies;
}

// Returns the one pattern that covers the start of every note both before and after a move by
// deltaTicks, or null if there is none. Ticks are song ticks, as GetCopyOfSelectedNotes produces
// them. Only starts are tested, so a note's end may reach past the instance.
Pattern* PianoRoll::GetNoteListSinglePattern(const std::vector<std::unique_ptr<Note>>& notes, int32_t deltaTicks) const
{
    const ostra::Song* song = Song();
    if (!track || !song || notes.empty())
        return nullptr;
    const auto& instances = track->PatternInstances();
    const int32_t first = pianoroll::InstanceCoveringTick(*track, *song, notes.front()->Tick());
    if (first < 0)
        return nullptr;
    Pattern* single = instances[size_t(first)].Pattern;
    for (const auto& note : notes)
        for (int64_t tick : {int64_t(note->Tick()), int64_t(note->Tick()) + deltaTicks}) {
            const int32_t index = pianoroll::InstanceCoveringTick(*track, *song, tick);
            if (index < 0 || instances[size_t(index)].Pattern != single)
                return nullptr;
        }
    return single;
}

} // namespace ostra
