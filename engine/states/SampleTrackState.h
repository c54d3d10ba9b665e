#pragma once
// A sample track while the song plays. It schedules nothing: its instance
// fields move only through recovery after an edit.
#include "engine/states/TrackState.h"

namespace ostra {

class SampleChannelState;
class SampleTrack;

class SampleTrackState : public TrackState {
public:
    SampleTrackState(ostra::ChannelState* channelState, SampleTrack* track);

    bool Advance(const AdvanceContext&) override { return false; }

    SampleTrackState* AsSample() override { return this; }
    // None when the owner is not a sample channel state.
    ostra::SampleChannelState* SampleChannelState() const;
};

} // namespace ostra
