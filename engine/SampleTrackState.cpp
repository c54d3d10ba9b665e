/*
 * Ties a sample track to its owner, which reads as null when it is not a sample channel state.
 */
#include "engine/SampleTrackState.h"

#include "engine/SampleChannelState.h"
#include "model/SampleTrack.h"

namespace ostra {

SampleTrackState::SampleTrackState(ostra::ChannelState* owner, SampleTrack* model) : TrackState(owner, model) {}

ostra::SampleChannelState* SampleTrackState::SampleChannelState() const
{
    return dynamic_cast<ostra::SampleChannelState*>(channelState);
}

} // namespace ostra
