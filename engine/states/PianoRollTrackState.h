#pragma once
// A piano-roll track while the song plays: besides following the pattern
// instances, it hands every note that starts on the current tick to its
// instrument channel state.
#include <cstddef>
#include <memory>

#include "engine/states/Arpeggiator.h"
#include "engine/states/TrackState.h"
#include "engine/states/UpdateContext.h"

namespace ostra {

class InstrumentChannelState;
class PianoRollTrack;

class PianoRollTrackState : public TrackState {
public:
    PianoRollTrackState(ostra::ChannelState* channelState, PianoRollTrack* track);

    void ValidateIntegrity() override {}
    bool CheckForUserModifications(const AdvanceContext& context) override;
    bool Advance(const AdvanceContext& context) override;

    // Forwarded to the arpeggiator, when the track has one.
    void AdvanceArpeggiator(const AdvanceContext& context);
    void StopArpeggiator();
    ostra::Arpeggiator* Arpeggiator() const { return arpeggiator.get(); }

    PianoRollTrackState* AsPianoRoll() override { return this; }
    // None when the owner is not an instrument channel state.
    ostra::InstrumentChannelState* InstrumentChannelState() const { return instrumentChannelState; }

private:
    void QueueNotesStartingOnTick(const AdvanceContext& context);

    // The owner seen as an instrument channel state, cast once: the owner
    // never changes and notes are handed to it on every tick.
    ostra::InstrumentChannelState* instrumentChannelState;
    // Where the notes of the last tick handed out ended in the pattern's
    // list: a guess for the next tick, checked before it is used.
    size_t noteCursor = 0;
    // Made with the state rather than at the first arpeggio note, so the
    // audio thread allocates nothing.
    std::unique_ptr<ostra::Arpeggiator> arpeggiator;
};

} // namespace ostra
