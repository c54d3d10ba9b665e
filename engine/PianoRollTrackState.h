#pragma once
// A piano-roll track while the song plays: besides following the pattern
// instances, it hands every note that starts on the current tick to its
// instrument channel state.
#include "engine/TrackState.h"

namespace ostra {

class InstrumentChannelState;
class PianoRollTrack;

class PianoRollTrackState : public TrackState {
public:
    PianoRollTrackState(ostra::ChannelState* channelState, PianoRollTrack* track);

    void ValidateIntegrity() override {}
    bool Advance(const AdvanceContext& context) override;

    PianoRollTrackState* AsPianoRoll() override { return this; }
    // None when the owner is not an instrument channel state.
    ostra::InstrumentChannelState* InstrumentChannelState() const;

private:
    void QueueNotesStartingOnTick(const AdvanceContext& context);
};

} // namespace ostra
