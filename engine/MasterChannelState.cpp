#include "engine/MasterChannelState.h"

#include "engine/BasePlayer.h"
#include "model/MasterChannel.h"

namespace ostra {

MasterChannelState::MasterChannelState(BasePlayer* player, MasterChannel* channel) : ChannelState(player, channel)
{
    if (channel)
        bpm = channel->Bpm();
}

bool MasterChannelState::AdvanceBpmAutomationTrackOnly(const AdvanceContext&)
{
    // Tempo automation states are created by the automation track states;
    // without one the tempo stays at the master channel's value.
    return bpmTrackState != nullptr;
}

OstraCore::EffectChainHandle MasterChannelState::NativeEffectChain() const
{
    auto system = Player() ? Player()->AudioSystem() : nullptr;
    return system ? OstraCore::GetMasterEffectChain(system) : nullptr;
}

} // namespace ostra
