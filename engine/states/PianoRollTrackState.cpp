#include "engine/states/PianoRollTrackState.h"

#include <algorithm>

#include "engine/states/InstrumentChannelState.h"
#include "model/song/Note.h"
#include "model/song/PianoRollPattern.h"
#include "model/song/PianoRollTrack.h"

namespace ostra {

PianoRollTrackState::PianoRollTrackState(ostra::ChannelState* owner, PianoRollTrack* model)
    : TrackState(owner, model), instrumentChannelState(dynamic_cast<ostra::InstrumentChannelState*>(owner))
{
}

bool PianoRollTrackState::Advance(const AdvanceContext& context)
{
    const bool result = TrackState::Advance(context);
    QueueNotesStartingOnTick(context);
    return result;
}

void PianoRollTrackState::QueueNotesStartingOnTick(const AdvanceContext& context)
{
    if (!IsValidInstanceIndex(patternInstanceIndex))
        return;
    ostra::InstrumentChannelState* owner = InstrumentChannelState();
    Pattern* placed = track->PatternInstances()[size_t(patternInstanceIndex)].Pattern;
    const PianoRollPattern* pattern = placed ? placed->AsPianoRoll() : nullptr;
    if (!owner || !pattern)
        return;
    const int32_t tick = context.SongTick - patternInstanceTickStart;
    const auto& notes = pattern->Notes();
    // The first note at or after the tick, in notes sorted by tick. Ticks
    // come one by one, so where the last tick's notes ended is nearly
    // always that place; it is taken when its neighbours prove it, and
    // searched for otherwise.
    size_t first = noteCursor;
    const bool atCursor = first <= notes.size() && (first == 0 || notes[first - 1]->Tick() < tick) &&
                          (first == notes.size() || notes[first]->Tick() >= tick);
    if (!atCursor)
        first = size_t(std::lower_bound(notes.begin(), notes.end(), tick,
                                        [](const auto& candidate, int32_t t) { return candidate->Tick() < t; }) -
                       notes.begin());
    // Arpeggio-flagged notes play as plain notes until the channel has an
    // arpeggiator to hand them to.
    size_t next = first;
    for (; next < notes.size() && notes[next]->Tick() == tick; ++next)
        owner->QueueTriggerNote(notes[next].get(), this, context.SongTick, context.PlayerTick);
    noteCursor = next;
}

} // namespace ostra
