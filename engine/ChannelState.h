#pragma once
// The run-time state of one song channel, as the player clock drives it:
// created once per BeginPlaySong, advanced on every new tick, updated at
// the model update rate. This base is the state of an effect channel with
// nothing to do yet; the channel kinds derive from it.
#include "engine/AdvanceContext.h"
#include "engine/UpdateContext.h"
#include "engine/binding/OstraCore.h"
#include "model/ControllerParamId.h"

namespace ostra {

class BasePlayer;
class Channel;

class ChannelState {
public:
    ChannelState(BasePlayer* player, Channel* channel) : player_(player), channel_(channel) {}
    virtual ~ChannelState() = default;
    ChannelState(const ChannelState&) = delete;
    ChannelState& operator=(const ChannelState&) = delete;

    Channel* GetChannel() const { return channel_; }
    BasePlayer* Player() const { return player_; }
    bool NeedsHighFrequencyUpdate() const { return needsHighFrequencyUpdate; }

    virtual void UpdateUncontrolledNativeParameters() {}
    virtual void CheckForUserModifications(const AdvanceContext&) {}
    virtual void Advance(const AdvanceContext&) {}
    virtual void Update(const UpdateContext&) {}
    virtual void UpdateHighFrequency(const UpdateContext&) {}
    // The native chain that channels sending into this one feed, if any.
    virtual OstraCore::EffectChainHandle NativeEffectChain() const { return nullptr; }
    // The current value of the first automation track of this channel that
    // drives the pair; false (and 0) when none does.
    virtual bool GetAutomationTrackValue(ControllerParamId /*target*/, float& value) const
    {
        value = 0.0f;
        return false;
    }

protected:
    bool needsHighFrequencyUpdate = false;

private:
    BasePlayer* player_;
    Channel* channel_;
};

} // namespace ostra
