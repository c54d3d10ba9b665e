/*
 * Binds a sample track to the shared track state and finds its typed owner by a cast on each call.
 */
#include "engine/states/SampleTrackState.h"

#include "engine/states/SampleChannelState.h"
#include "model/song/SampleTrack.h"

namespace ostra {

SampleTrackState::SampleTrackState(ostra::ChannelState* owner, SampleTrack* model) : TrackState(owner, model) {}

ostra::SampleChannelState* SampleTrackState::SampleChannelState() const
{
    return dynamic_cast<ostra::SampleChannelState*>(channelState);
}

} // namespace ostra
