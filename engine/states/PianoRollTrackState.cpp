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
    if (instrumentChannelState)
        arpeggiator = std::make_unique<ostra::Arpeggiator>(this);
}

bool PianoRollTrackState::CheckForUserModifications(const AdvanceContext& context)
{
    if (!TrackState::CheckForUserModifications(context))
        return false;
    StopArpeggiator();
    return true;
}

void PianoRollTrackState::AdvanceArpeggiator(const AdvanceContext& context)
{
    if (arpeggiator)
        arpeggiator->Advance(context);
}

void PianoRollTrackState::StopArpeggiator()
{
    if (arpeggiator)
        arpeggiator->Stop(true);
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
    // Arpeggio notes go to the arpeggiator, unless the instrument's
    // generator groups would need more than its one voice.
    const bool arpeggiate = arpeggiator && !owner->UsesMultipleGroups();
    size_t next = first;
    for (; next < notes.size() && notes[next]->Tick() == tick; ++next) {
        Note* note = notes[next].get();
        if (arpeggiate && note->Arpeggio())
            arpeggiator->QueueNote(note, context.SongTick, context.PlayerTick);
        else
            owner->QueueTriggerNote(note, this, context.SongTick, context.PlayerTick);
    }
    noteCursor = next;
}

} // namespace ostra
