/*
 * Keeps one tempo value, bpm, current from either of two sources. The constructor takes the master
 * channel's own tempo and looks up the tempo track; from then on the track, if there is one,
 * overwrites bpm after each advance, and otherwise the parameter update copies the model's tempo
 * again.
 */
#include "engine/states/MasterChannelState.h"

#include "engine/players/BasePlayer.h"
#include "engine/states/AutomationTrackState.h"
#include "model/song/MasterChannel.h"
#include "model/song/ChannelParameters.h"
#include "model/parameters/ParameterInfo.h"

namespace ostra {

MasterChannelState::MasterChannelState(BasePlayer* player, MasterChannel* channel) : ChannelState(player, channel)
{
    if (channel)
        bpm = channel->Bpm();
    if (channel)
        bpmTrackState = GetAutomationTrackState(ControllerParamId(channel->Id(), MasterChannelParameters::Bpm));
}

MasterChannel* MasterChannelState::GetMasterChannel() const
{
    return static_cast<MasterChannel*>(GetChannel());
}

void MasterChannelState::UpdateUncontrolledNativeParameters()
{
    // The base class sends its own parameters even without a master channel.
    ChannelState::UpdateUncontrolledNativeParameters();
    MasterChannel* master = GetMasterChannel();
    if (!master)
        return;
    if (Player() && Player()->AudioSystem())
        OstraCore::SetAudioSystemParameter(Player()->AudioSystem(), OstraCore::PARAM_SYSTEM_HIGH_PASS_FREQ,
                                           master->FinalHighPassFilterFreq());
    // With a tempo track, copying the model's value here would undo what FollowBpmTrack set.
    if (!bpmTrackState)
        bpm = master->Bpm();
}

void MasterChannelState::Advance(const AdvanceContext& context)
{
    ChannelState::Advance(context);
    FollowBpmTrack();
}

void MasterChannelState::AdvanceBpmAutomationTrackOnly(const AdvanceContext& context)
{
    if (!bpmTrackState)
        return;
    bpmTrackState->Advance(context);
    FollowBpmTrack();
}

void MasterChannelState::FollowBpmTrack()
{
    if (bpmTrackState)
        bpm = bpmTrackState->Value();
}

} // namespace ostra
