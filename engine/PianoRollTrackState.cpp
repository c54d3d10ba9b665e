/*
 * Plays a piano-roll track by queueing, on each advance, the notes that start on the current song
 * tick. The base class follows the pattern instances, and its instance index and start tick then
 * locate the notes to hand to the owning instrument channel state.
 */
#include "engine/PianoRollTrackState.h"

#include <algorithm>

#include "engine/InstrumentChannelState.h"
#include "model/Note.h"
#include "model/PianoRollPattern.h"
#include "model/PianoRollTrack.h"

namespace ostra {

PianoRollTrackState::PianoRollTrackState(ostra::ChannelState* owner, PianoRollTrack* model) : TrackState(owner, model)
{
}

ostra::InstrumentChannelState* PianoRollTrackState::InstrumentChannelState() const
{
    return dynamic_cast<ostra::InstrumentChannelState*>(channelState);
}

bool PianoRollTrackState::Advance(const AdvanceContext& context)
{
    // The base step goes first because the queueing below reads the instance it has settled on.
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
    // Note ticks count from the start of the instance: song tick 100 in an instance starting at 96
    // looks for notes at tick 4.
    const int32_t tick = context.SongTick - patternInstanceTickStart;
    const auto& notes = pattern->Notes();
    // The binary search relies on notes sorted by tick. It lands on the first note of a chord, and
    // the loop queues the rest.
    auto note = std::lower_bound(notes.begin(), notes.end(), tick,
                                 [](const auto& candidate, int32_t t) { return candidate->Tick() < t; });
    // Arpeggio-flagged notes play as plain notes until the channel has an
    // arpeggiator to hand them to.
    for (; note != notes.end() && (*note)->Tick() == tick; ++note)
        owner->QueueTriggerNote(note->get(), this, context.SongTick, context.PlayerTick);
}

} // namespace ostra
