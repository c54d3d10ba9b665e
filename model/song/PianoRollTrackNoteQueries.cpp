// Note look-ups of a piano-roll track in song ticks, across its instances.
#include "model/song/NoteIterator.h"
#include "model/song/PianoRollCumulativeCache.h"
#include "model/song/PianoRollPattern.h"
#include "model/song/PianoRollTrack.h"

namespace ostra {

namespace {

// Lets a failed search clear its output and return null in one statement, so callers never see a
// stale index.
Note* NotFound(PatternNoteIndex& index)
{
    index = PatternNoteIndex::Invalid;
    return nullptr;
}

// Also sets the start tick to -1, so both outputs are defined after a miss.
Note* NotFound(PatternNoteIndex& index, int32_t& noteStartTick)
{
    noteStartTick = -1;
    return NotFound(index);
}

} // namespace

// The returned reference points into the instance's cache, or to a shared empty list for an index
// outside the track; copy the contents if the cache may be rebuilt while they are in use.
const std::vector<PatternNoteIndex>& PianoRollTrack::GetCachedLongNotes(int32_t index)
{
    static const std::vector<PatternNoteIndex> none;
    if (index < 0 || index >= int32_t(PatternInstances().size()))
        return none;
    // Must run before the cache is dereferenced, since this call brings the entry up to date on
    // demand.
    ConditionalUpdateCumulativeCache(index);
    return static_cast<const PianoRollCumulativeCache&>(*PatternInstances()[size_t(index)].Cache).LastNotes;
}

Note* PianoRollTrack::GetNoteAt(PatternNoteIndex index) const
{
    int32_t instanceStartTick = 0;
    return GetNoteAt(index, instanceStartTick);
}

// Returns null for an invalid index, an instance without a pattern or a note index past the
// pattern's end. In those cases instanceStartTick keeps the caller's value, so read it only after
// a non-null result.
Note* PianoRollTrack::GetNoteAt(PatternNoteIndex index, int32_t& instanceStartTick) const
{
    const auto& instances = PatternInstances();
    if (!index.IsValid() || index.PatternInstanceIndex >= int32_t(instances.size()))
        return nullptr;
    const auto* pattern = static_cast<const PianoRollPattern*>(instances[size_t(index.PatternInstanceIndex)].Pattern);
    if (!pattern || index.NoteIndex >= int32_t(pattern->Notes().size()))
        return nullptr;
    instanceStartTick = GetPatternInstanceStartTick(index.PatternInstanceIndex);
    return pattern->Notes()[size_t(index.NoteIndex)].get();
}

Note* PianoRollTrack::FindNoteAt(int32_t tick, int32_t value, PatternNoteIndex& index) const
{
    const int32_t i = FindPatternInstanceIndexAtTick(tick, PatternSearchMode::Default);
    if (i < 0)
        return NotFound(index);
    const auto* pattern = static_cast<const PianoRollPattern*>(PatternInstances()[size_t(i)].Pattern);
    int32_t noteIndex = -1;
    // Patterns store ticks relative to their own start: song tick 400 in an instance starting at
    // 384 is looked up as pattern tick 16.
    Note* note = pattern ? pattern->FindNoteAt(tick - GetPatternInstanceStartTick(i), value, noteIndex) : nullptr;
    if (!note)
        return NotFound(index);
    index = {i, noteIndex};
    return note;
}

// Searches the instance at the tick first, then the notes carried out of the instance before it,
// so a note of the instance itself wins over a carried one of the same pitch.
Note* PianoRollTrack::FindNotePlayingAt(int32_t tick, int32_t value, PatternNoteIndex& index,
                                        int32_t& noteStartTick)
{
    const int32_t c = FindPatternInstanceIndexAtTick(tick, PatternSearchMode::NextIfNotFound);
    if (c < 0) {
        // No instance lies at or after the tick, so only notes ringing past the last instance can
        // still match.
        if (PatternInstances().empty())
            return NotFound(index, noteStartTick);
        return FindLongNoteExtendingAt(tick, value, index, noteStartTick, int32_t(PatternInstances().size()) - 1);
    }
    const int32_t start = GetPatternInstanceStartTick(c);
    const auto* pattern = static_cast<const PianoRollPattern*>(PatternInstances()[size_t(c)].Pattern);
    // With NextIfNotFound the instance may begin after the tick, when the tick falls in a gap; its
    // own notes cannot be sounding yet.
    if (tick >= start && pattern) {
        int32_t noteIndex = -1;
        if (Note* note = pattern->FindNotePlayingAt(tick - start, value, noteIndex)) {
            index = {c, noteIndex};
            noteStartTick = start + note->Tick();
            return note;
        }
    }
    // The first instance has no predecessor that could carry a note into it.
    if (c < 1)
        return NotFound(index, noteStartTick);
    return FindLongNoteExtendingAt(tick, value, index, noteStartTick, c - 1);
}

// Checks the long notes cached for instanceIndex. Each entry may belong to a still earlier
// instance, so its start is computed from the instance it names, not from instanceIndex.
Note* PianoRollTrack::FindLongNoteExtendingAt(int32_t tick, int32_t value, PatternNoteIndex& index,
                                              int32_t& noteStartTick, int32_t instanceIndex)
{
    for (const PatternNoteIndex& carried : GetCachedLongNotes(instanceIndex)) {
        int32_t instanceStart = 0;
        Note* note = GetNoteAt(carried, instanceStart);
        if (!note || note->Value() != value)
            continue;
        const int32_t start = instanceStart + note->Tick();
        // The end is exclusive: a note starting at 300 with duration 100 matches tick 399 but not
        // 400.
        if (start <= tick && tick < start + note->Duration()) {
            index = carried;
            noteStartTick = start;
            return note;
        }
    }
    return NotFound(index, noteStartTick);
}

NoteIterator PianoRollTrack::GetNoteIterator(int32_t tickStart, int32_t tickEnd, NoteIteratorFlags flags)
{
    return NoteIterator(*this, tickStart, tickEnd, flags);
}

} // namespace ostra
