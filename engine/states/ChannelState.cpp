/*
 * Builds the native side of a channel and keeps it in step with the player and the model.
 * Construction finds the mask bit, then creates the effect chain with its effect states, then the
 * automation track states. During playback Advance moves the automation tracks, while Update
 * brings driven parameters, the mask bit and driven effects up to date. CheckForUserModifications
 * passes the check on to the channel's parts and rebuilds the effects when the chain's version has
 * changed.
 */
#include "engine/states/ChannelState.h"

#include "engine/players/BasePlayer.h"
#include "engine/states/AutomationTrackState.h"
#include "model/song/AutomationTrack.h"
#include "model/song/Channel.h"
#include "model/song/ChannelType.h"
#include "model/instruments/Effect.h"
#include "model/parameters/ParameterInfo.h"
#include "model/song/ChannelParameters.h"

namespace ostra {

// The send is fetched before CreateNativeEffects because a new chain is created with it. Effect
// states built here call NativeEffectChain while the base is still under construction, so they get
// this class's version and not an override.
ChannelState::ChannelState(BasePlayer* player, Channel* channel) : channel_(channel), player_(player)
{
    if (channel) {
        channelId_ = channel->Id();
        channelIndex = channel->IndexInSong();
    }
    // Needs channelIndex, so it runs after the lines above. A bare state keeps index 0, but
    // UpdateChannel returns before it looks at the bit.
    FindChannelMaskBit();
    if (!channel)
        return;
    nativeEffectSend = player ? player->GetNativeEffectSendForChannel(channel) : nullptr;
    InitializeParameterControllerState(this, channel);
    CreateNativeEffects();
    CreateAutomationTrackStates();
}

ChannelState::~ChannelState() = default;

void ChannelState::FindChannelMaskBit()
{
    // A channel beyond the mask's reach cannot be muted: its bit is one
    // that is always set.
    static constexpr uint64_t kAlwaysEnabled = ~uint64_t(0);
    if (!player_) {
        channelMaskWord_ = nullptr;
    } else if (channelIndex < 0 || channelIndex >= BasePlayer::MaxChannels) {
        channelMaskWord_ = &kAlwaysEnabled;
        channelMaskBit_ = 1;
    } else {
        // The word's address is kept, not its value, so FollowChannelMask sees a later mute
        // without another lookup.
        channelMaskWord_ = &player_->EnabledChannels().WordOf(channelIndex);
        channelMaskBit_ = ChannelMask::BitOf(channelIndex);
    }
}

void ChannelState::CreateNativeEffects()
{
    const bool native = player_ && player_->CreateNativeObjects() && player_->AudioSystem();
    if (native) {
        const bool instrumentWithoutEffects =
            channel_->TypeName() == ChannelType::Instrument && channel_->Effects().empty();
        if (!instrumentWithoutEffects) {
            // A rebuild empties the existing chain and keeps its handle; only the first build
            // takes the system's master chain or creates a new one.
            if (nativeEffectChain)
                OstraCore::ClearEffectChain(nativeEffectChain);
            else if (channel_->TypeName() == ChannelType::Master)
                nativeEffectChain = OstraCore::GetMasterEffectChain(player_->AudioSystem());
            else
                nativeEffectChain = OstraCore::CreateEffectChain(player_->AudioSystem(), nativeEffectSend);
            effectsStates.clear();
            effectsStates.reserve(channel_->Effects().size());
            for (const auto& effect : channel_->Effects()) {
                effectsStates.push_back(std::make_unique<EffectState>(this, effect.get()));
                effectsStates.back()->UpdateUncontrolledNativeParameters();
            }
            if (player_->MonitorUserModifications())
                OstraCore::SetRenderableParameter(nativeEffectChain, OstraCore::PARAM_MIX_METER_TIME, 0.05f);
        } else {
            // An instrument channel that lost its last effect keeps its chain
            // (the synth still plays into it) but no effect states.
            effectsStates.clear();
            if (nativeEffectChain)
                OstraCore::ClearEffectChain(nativeEffectChain);
        }
    }
    // What an effect's state drives is fixed when it is made.
    drivenEffectsStates.clear();
    // These are raw pointers into effectsStates, so the list must be remade whenever effectsStates
    // is, or UpdateChannel would follow pointers to destroyed states.
    for (const auto& effect : effectsStates)
        if (effect->HasUpdateWork())
            drivenEffectsStates.push_back(effect.get());
    effectChainVersion = channel_->EffectChainPlayerVersion();
    // Without tracks, Advance does not start the envelopes on the first tick, so they start here,
    // and again after a rebuild, the channel's own included.
    if (player_ && !player_->AllowTracks())
        StartChannelAndEffectEnvelopes();
}

void ChannelState::CreateAutomationTrackStates()
{
    automationTrackStates.clear();
    if (!player_)
        return;
    // AllowTracks wins over BpmTrackOnly: with both set, each automation track gets a state; with
    // neither, none does.
    const bool tempoOnly = player_->BpmTrackOnly() && !player_->AllowTracks();
    if (!player_->AllowTracks() && !tempoOnly)
        return;
    const ControllerParamId tempo(channel_->Id(), MasterChannelParameters::Bpm);
    for (const auto& track : channel_->Tracks()) {
        AutomationTrack* automation = track->AsAutomation();
        if (!automation)
            continue;
        if (tempoOnly && !(channel_->TypeName() == ChannelType::Master && automation->ControllerParamId() == tempo))
            continue;
        automationTrackStates.push_back(std::make_unique<AutomationTrackState>(this, automation));
    }
}

AutomationTrackState* ChannelState::GetAutomationTrackState(ControllerParamId target) const
{
    for (const auto& state : automationTrackStates)
        if (state->ProjectParamId() == target)
            return state.get();
    return nullptr;
}

bool ChannelState::GetAutomationTrackValue(ControllerParamId target, float& value) const
{
    const AutomationTrackState* state = GetAutomationTrackState(target);
    value = state ? state->Value() : 0.0f;
    return state != nullptr;
}

void ChannelState::UpdateNativeParameter(const ParameterInfo& parameter, ParameterControlGroup group)
{
    // Number 0 marks a parameter that has no native counterpart, so nothing is sent for it.
    if (parameter.NativeParameter() == 0 || !nativeEffectChain)
        return;
    OstraCore::SetEffectChainParameter(nativeEffectChain, uint32_t(parameter.NativeParameter()),
                                       GetParameterValue(parameter, group));
}

void ChannelState::SetNativeRenderableEnabled(bool on)
{
    if (nativeEffectChain)
        OstraCore::SetRenderableParameter(nativeEffectChain, OstraCore::PARAM_MIX_ENABLED, on ? 1.0f : 0.0f);
}

float ChannelState::GetSynthRmsValue() const
{
    float value = 0.0f;
    if (nativeEffectChain)
        OstraCore::GetRenderableParameter(nativeEffectChain, OstraCore::PARAM_MIX_METER_RMS, &value);
    return value;
}

void ChannelState::UpdateChannelEnabled()
{
    FollowChannelMask();
}

void ChannelState::Update(const UpdateContext& context)
{
    UpdateChannel(context);
}

void ChannelState::UpdateDrivenState(ParameterControllerState& state, const UpdateContext& context)
{
    state.ParameterControllerState::Update(context);
}

void ChannelState::UpdateDrivenState(const UpdateContext& context)
{
    // The qualified name matters: a plain Update call would dispatch back to ChannelState::Update
    // or an override and recurse through UpdateChannel.
    ParameterControllerState::Update(context);
}

void ChannelState::Advance(const AdvanceContext& context)
{
    if (context.FirstTick && player_ && player_->AllowTracks())
        StartChannelAndEffectEnvelopes();
    for (const auto& track : automationTrackStates)
        track->Advance(context);
}

void ChannelState::StartChannelAndEffectEnvelopes()
{
    StartEnvelopes();
    for (const auto& effect : effectsStates)
        effect->StartEnvelopes();
}

void ChannelState::CheckForUserModifications(const AdvanceContext& context)
{
    if (!channel_)
        return;
    ParameterControllerState::CheckForUserModifications(&context);
    for (const auto& track : automationTrackStates)
        track->CheckForUserModifications(context);
    for (const auto& effect : effectsStates)
        effect->ParameterControllerState::CheckForUserModifications(&context);
    // Comes after the loop over effectsStates because the rebuild destroys those states.
    // CreateNativeEffects records the new version, so one edit causes one rebuild.
    if (channel_->EffectChainPlayerVersion() != effectChainVersion)
        CreateNativeEffects();
}

} // namespace ostra
