#pragma once
// The state of the song's master channel: the holder of the tempo the clock
// follows. Without a tempo automation track the tempo is the master
// channel's own Bpm.
#include "engine/ChannelState.h"

namespace ostra {

class AutomationTrackState;
class MasterChannel;

class MasterChannelState : public ChannelState {
public:
    MasterChannelState(BasePlayer* player, MasterChannel* channel);

    // Quarter notes per minute.
    float bpm = 120.0f;

    // Advances only the tempo automation, at BeginPlaySong and while seeking.
    // False when the master has no tempo track (the tempo then stays).
    virtual bool AdvanceBpmAutomationTrackOnly(const AdvanceContext& context);

    OstraCore::EffectChainHandle NativeEffectChain() const override;

    // The state of the master's tempo automation track; none while the
    // master has no tempo track.
    AutomationTrackState* bpmTrackState = nullptr;
};

} // namespace ostra
