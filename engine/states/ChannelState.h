#pragma once
// The run-time state of one song channel, as the player clock drives it:
// created once per BeginPlaySong, advanced on every new tick, updated at
// the model update rate. It owns the channel's native effect chain with one
// effect state per effect, drives the channel's own parameters, and turns
// the channel's native output on and off from the player's channel mask.
// This base is the state of an effect channel; the other kinds derive
// from it.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/states/AdvanceContext.h"
#include "engine/states/EffectState.h"
#include "engine/states/ParameterControllerState.h"
#include "engine/states/UpdateContext.h"
#include "ostracore/binding/OstraCore.h"
#include "model/parameters/ControllerParamId.h"
#include "model/song/ChannelMask.h"

namespace ostra {

class AutomationTrackState;
class BasePlayer;
class Channel;
class TrackState;

class ChannelState : public ParameterControllerState {
public:
    // A channel of none (a bare state for tests) gets neither chain nor
    // parameters.
    ChannelState(BasePlayer* player, Channel* channel);
    ~ChannelState() override;

    Channel* GetChannel() const { return channel_; }
    // The channel's id, kept from when the state was built: the audio thread
    // reads it after it has released the model's lock, when the channel may
    // already be gone. -1 for a bare state.
    int32_t ChannelId() const { return channelId_; }
    BasePlayer* Player() const { return player_; }
    bool NeedsHighFrequencyUpdate() const { return needsHighFrequencyUpdate; }
    int32_t ChannelIndex() const { return channelIndex; }
    bool Enabled() const { return enabled; }
    // The start of the line of what every update reads, to fetch ahead.
    const void* UpdateLine() const { return &channel_; }
    // None, or the line of the kind's own that the update reads next.
    const void* NextUpdateLine() const { return nextUpdateLine; }
    const std::vector<std::unique_ptr<EffectState>>& EffectsStates() const { return effectsStates; }
    // The native chain that this channel's sound and the channels sending
    // into it feed; none for an instrument channel without effects.
    virtual OstraCore::EffectChainHandle NativeEffectChain() const { return nativeEffectChain; }
    OstraCore::EffectChainHandle NativeEffectSend() const { return nativeEffectSend; }

    // The channel meter: the loudness of what the channel produced lately.
    virtual float GetSynthRmsValue() const;
    virtual void SetNativeRenderableEnabled(bool on);
    virtual void NotifyTrackVersionChanged(TrackState* /*trackState*/) {}
    virtual void Advance(const AdvanceContext& context);
    virtual void CheckForUserModifications(const AdvanceContext& context);
    using ParameterControllerState::CheckForUserModifications;
    void Update(const UpdateContext& context) override;
    void UpdateNativeParameter(const ParameterInfo& parameter, ParameterControlGroup group) override;

    // Rebuilds the chain's effects for the channel's current effect list.
    void CreateNativeEffects();
    // One state per automation track when the player allows tracks; with
    // tempo only, the master's tempo track alone.
    void CreateAutomationTrackStates();
    const std::vector<std::unique_ptr<AutomationTrackState>>& AutomationTrackStates() const
    {
        return automationTrackStates;
    }
    // The first automation track state driving the pair, or none.
    AutomationTrackState* GetAutomationTrackState(ControllerParamId target) const;
    // The current value of the first automation track of this channel that
    // drives the pair; false (and 0) when none does.
    virtual bool GetAutomationTrackValue(ControllerParamId target, float& value) const;
    // Follows the channel's bit of the player's channel mask (mute, solo).
    void UpdateChannelEnabled();
    void StartChannelAndEffectEnvelopes();

protected:
    // What Update does: the channel's driven values, its bit of the
    // player's channel mask and its driven effects. Inline, as the update of
    // every synth channel runs it on every update before its voices.
    void UpdateChannel(const UpdateContext& context)
    {
        if (!channel_)
            return;
        // Most channels and effects are driven by nothing and have nothing
        // to update; the ones that are go through one call, which keeps
        // this one short.
        if (HasUpdateWork())
            UpdateDrivenState(context);
        FollowChannelMask();
        for (EffectState* effect : drivenEffectsStates)
            UpdateDrivenState(*effect, context);
    }

private:
    // What the update of every channel reads, together on a line of its own
    // (updates run between the DSP's blocks, with the states out of the
    // cache): the channel, its bit of the player's mask (FindChannelMaskBit
    // below), the driven effects and whether it is enabled.
    alignas(64) Channel* channel_;
    const uint64_t* channelMaskWord_ = nullptr;
    uint64_t channelMaskBit_ = 0;

protected:
    // The next line the update reads after this one, for a kind that has
    // one (the synth channels' voice list); fetched ahead with this line.
    const void* nextUpdateLine = nullptr;
    // Those with envelopes or automation to update; most have none.
    std::vector<EffectState*> drivenEffectsStates;
    bool enabled = true;
    bool needsHighFrequencyUpdate = false;

    std::vector<std::unique_ptr<EffectState>> effectsStates;
    // One per automation track of the channel, in track order.
    std::vector<std::unique_ptr<AutomationTrackState>> automationTrackStates;
    OstraCore::EffectChainHandle nativeEffectChain = nullptr;
    OstraCore::EffectChainHandle nativeEffectSend = nullptr;
    int32_t channelIndex = 0;
    int64_t effectChainVersion = 0;

private:
    // UpdateChannelEnabled, as Update runs it for every channel.
    void FollowChannelMask()
    {
        if (!channelMaskWord_)
            return;
        const bool on = (*channelMaskWord_ & channelMaskBit_) != 0;
        if (on == enabled)
            return;
        SetNativeRenderableEnabled(on);
        enabled = on;
    }
    void UpdateDrivenState(const UpdateContext& context);
    static void UpdateDrivenState(ParameterControllerState& state, const UpdateContext& context);

    // Points channelMaskWord_ at the word of the player's mask that holds
    // the channel index's bit, read in place (the player outlives its
    // states), and channelMaskBit_ at that bit; none without a player.
    void FindChannelMaskBit();

    BasePlayer* player_;
    int32_t channelId_ = -1;
};

} // namespace ostra
