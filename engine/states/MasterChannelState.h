#pragma once
// The state of the song's master channel: the master effect chain, the
// tempo the clock follows and the output's final high-pass filter.
// Without a tempo automation track the tempo is the master channel's own
// Bpm.
#include "engine/states/ChannelState.h"

namespace ostra {

class AutomationTrackState;
class MasterChannel;

class MasterChannelState : public ChannelState {
public:
    MasterChannelState(BasePlayer* player, MasterChannel* channel);

    float Bpm() const { return bpm; }
    void UpdateUncontrolledNativeParameters() override;
    void Advance(const AdvanceContext& context) override;
    // Advances only the tempo automation, at BeginPlaySong and while seeking.
    virtual void AdvanceBpmAutomationTrackOnly(const AdvanceContext& context);

    // Quarter notes per minute.
    float bpm = 120.0f;
    // The state of the master's tempo automation track; none while the
    // master has no tempo track.
    AutomationTrackState* bpmTrackState = nullptr;

private:
    MasterChannel* GetMasterChannel() const;
    void FollowBpmTrack();
};

} // namespace ostra
