/*
 * Sorts a controller's parameters into bit masks by what drives them, then uses those masks to
 * send values. Initialization classifies first and creates the envelope states after, and both
 * reach the player through the channel state. Sending walks a group's mask and calls the
 * subclass's UpdateNativeParameter, for which GetParameterValue can supply the value from an
 * envelope state, an automation track or the model. Edits are noticed by comparing the
 * controller's version number with the last one handled.
 */
#include "engine/states/ParameterControllerState.h"

#include <algorithm>
#include <bit>

#include "engine/states/AdsrEnvelopeState.h"
#include "engine/players/BasePlayer.h"
#include "engine/states/ChannelState.h"
#include "engine/states/CurveEnvelopeState.h"
#include "engine/states/SequenceEnvelopeState.h"
#include "model/envelopes/AdsrEnvelope.h"
#include "model/parameters/ControllerParamId.h"
#include "model/envelopes/CurveEnvelope.h"
#include "model/envelopes/Envelope.h"
#include "model/envelopes/EnvelopeType.h"
#include "model/parameters/ParameterControlType.h"
#include "model/parameters/ParameterController.h"
#include "model/parameters/ParameterInfo.h"
#include "model/parameters/ParameterSet.h"
#include "model/project/Project.h"
#include "model/envelopes/SequenceEnvelope.h"

namespace ostra {

namespace {

// Each group's enum value is its bit position in groupMask, so AutomationTrack, 3, gives 8.
constexpr uint32_t GroupBit(ParameterControlGroup group)
{
    return uint32_t(1) << uint32_t(group);
}

// Colours, texts and custom-control parameters without a native
// counterpart exist only for the editors.
bool IsEditorOnly(const ParameterInfo& parameter)
{
    // A native counterpart outweighs the type: even a colour or text is classified when it has
    // one.
    if (parameter.NativeParameter() != 0)
        return false;
    return parameter.Type() == ParameterType::Color || parameter.Type() == ParameterType::String ||
           !parameter.CustomControl().empty();
}

} // namespace

ParameterControllerState::~ParameterControllerState() = default;

BasePlayer* ParameterControllerState::Player() const
{
    // Without a channel state there is no player, and the callers fall back to defaults such as
    // tracks allowed and 48000 Hz.
    return channelState ? channelState->Player() : nullptr;
}

void ParameterControllerState::InitializeParameterControllerState(ostra::ChannelState* owner,
                                                                  ostra::ParameterController* model)
{
    // Set before anything else, because Player() reads it during classification and envelope
    // creation. This runs inside a subclass constructor, so the ManualReleaseMode asked for on the
    // way resolves to that subclass's version at most, not to one in a class derived further.
    channelState = owner;
    controller = model;
    parameterSet = &controller->Parameters();
    // Recording the version now keeps the first CheckForUserModifications from reporting a change
    // when nothing was edited since creation.
    paramsVersion = controller->ParametersPlayerVersion();
    ClassifyParameters();
    const BasePlayer* player = Player();
    if (!player || player->AllowEnvelopes())
        CreateEnvelopeStates();
}

void ParameterControllerState::ClassifyParameters()
{
    const BasePlayer* player = Player();
    const bool allowTracks = !player || player->AllowTracks();
    const Channel* channel = channelState ? channelState->GetChannel() : nullptr;
    for (const auto& parameter : controller->Parameters()) {
        if (IsEditorOnly(*parameter))
            continue;
        const int32_t type = controller->GetParameterControlType(parameter->Id(), channel);
        // Parameters that match no branch below stay here, including track and per-note ones when
        // the player does not allow tracks; they are then sent with their fixed value.
        ParameterControlGroup group = ParameterControlGroup::Uncontrolled;
        ParameterControlGroup recorded = group;
        if (ParameterControlType::IsEnvelope(type)) {
            group = recorded = ParameterControlGroup::Envelope;
            if (parameter->HasFlag(ParameterFlags::EnvelopeHighFrequency)) {
                hasHighFrequencyEnvelopes = true;
                // Only the recorded bit changes, not the mask the ordinal goes into. Such a
                // parameter adds 4 for this group and 2 for Envelope, 6 in all, to groupMask,
                // while its ordinal is set in the envelope mask alone.
                recorded = ParameterControlGroup::EnvelopeHighFrequency;
            }
        } else if (type == ParameterControlType::AutomationTrack && allowTracks) {
            group = recorded = ParameterControlGroup::AutomationTrack;
        } else if (type == ParameterControlType::PerNote && allowTracks) {
            group = recorded = ParameterControlGroup::PerNote;
        }
        MaskOf(group)->Set(parameter->Index());
        // A high-frequency envelope parameter is sent with the envelope
        // group too, so its bit is set even when it is the only one.
        groupMask |= GroupBit(recorded) | GroupBit(group);
    }
}

void ParameterControllerState::CreateEnvelopeStates()
{
    for (const auto& envelope : controller->Envelopes()) {
        if (envelope->StateLess() || !envelope->Parameter())
            continue;
        const int32_t paramId = envelope->Parameter()->Id();
        // The model keeps one envelope per parameter; should a second one
        // appear, the first keeps driving the parameter.
        if (FindEnvelopeState(paramId))
            continue;
        // A kind that CreateEnvelopeState does not know yields null and leaves no entry, so
        // lookups for its parameter find no state.
        if (auto state = CreateEnvelopeState(envelope.get()))
            envelopeStates.emplace_back(paramId, std::move(state));
    }
}

std::unique_ptr<EnvelopeState> ParameterControllerState::CreateEnvelopeState(Envelope* envelope)
{
    const BasePlayer* player = Player();
    const int32_t sampleRate = player ? player->SampleRate() : 48000;
    const bool preview = player && player->EnvelopePreviewTimes();
    // The type name alone decides the static_casts below, so it must match the envelope's real
    // class.
    const HashName kind = envelope->TypeName();
    if (kind == EnvelopeType::Adsr)
        return std::make_unique<AdsrEnvelopeState>(this, static_cast<AdsrEnvelope*>(envelope), ManualReleaseMode(),
                                                   sampleRate, preview);
    if (kind == EnvelopeType::CustomCurve)
        return std::make_unique<CurveEnvelopeState>(this, static_cast<CurveEnvelope*>(envelope), ManualReleaseMode(),
                                                    sampleRate, preview);
    if (kind == EnvelopeType::Sequence) {
        const ostra::Project* project = controller->Project();
        // Without a project the highest update rate is assumed.
        const double updateRate = project ? project->UpdateFrequencyHz() : Project::MaxUpdateFrequencyHz;
        return std::make_unique<SequenceEnvelopeState>(this, static_cast<SequenceEnvelope*>(envelope),
                                                       ManualReleaseMode(), sampleRate, preview, updateRate);
    }
    return nullptr;
}

// Returns a copy, empty for a value outside the enum, so later changes to the group do not show in
// it.
ParameterMask ParameterControllerState::GetControlGroupBitmask(ParameterControlGroup group) const
{
    const ParameterMask* mask = MaskOf(group);
    return mask ? *mask : ParameterMask{};
}

void ParameterControllerState::SetControlBitmask(ParameterControlGroup group, int32_t ordinal)
{
    // Sets only the ordinal and leaves groupMask alone. UpdateNativeParametersForControlGroup
    // therefore still skips the group if its bit there is clear.
    if (ParameterMask* mask = MaskOf(group))
        mask->Set(ordinal);
}

bool ParameterControllerState::UpdateNativeParametersOfGroup(ParameterControlGroup group,
                                                             const ParameterMask& groupBits)
{
    const ParameterSet& set = parameterSet ? *parameterSet : controller->Parameters();
    // The mask as it stood before the first send.
    const ParameterMask mask = groupBits;
    bool sent = false;
    for (int32_t word = 0; word < 2; ++word) {
        uint64_t bits = mask.words[size_t(word)];
        while (bits) {
            // The lowest set bit gives the next ordinal, and the line after clears it. With bits 1
            // and 3 set in word 1, the loop sends ordinals 65 and 67, then stops at zero. Two
            // words cover ordinals 0 to 127.
            const int32_t ordinal = 64 * word + std::countr_zero(bits);
            bits &= bits - 1;
            UpdateNativeParameter(set[ordinal], group);
            sent = true;
        }
    }
    return sent;
}

void ParameterControllerState::UpdateUncontrolledNativeParameters()
{
    UpdateNativeParametersForControlGroup(ParameterControlGroup::Uncontrolled);
}

float ParameterControllerState::GetParameterValue(const ParameterInfo& parameter, ParameterControlGroup group)
{
    float value = 0.0f;
    switch (group) {
    case ParameterControlGroup::Envelope:
    case ParameterControlGroup::EnvelopeHighFrequency:
        // The result of the lookup is ignored on purpose of the fallback: without an envelope
        // state the value is 0, and the same holds for a missing automation value below only as
        // far as the channel leaves it unchanged.
        GetEnvelopeControlledParameterValue(parameter.Id(), value);
        return value;
    case ParameterControlGroup::AutomationTrack:
        GetAutomationTrackControlledValue(parameter.Id(), value);
        return value;
    // Uncontrolled and both per-note groups read the model's value.
    default: return parameter.GetValue(controller).Float();
    }
}

void ParameterControllerState::CheckForUserModifications(const AdvanceContext* context)
{
    // A null context skips only the envelopes; the version check below still runs.
    if (context)
        for (auto& [paramId, state] : envelopeStates)
            state->CheckForUserModifications(context);
    if (paramsVersion != controller->ParametersPlayerVersion()) {
        OnParameterPlayerVersionChanged();
        // Read again after the callback, so a version change made during it counts as handled and
        // does not trigger another round.
        paramsVersion = controller->ParametersPlayerVersion();
    }
}

void ParameterControllerState::UpdateDrivenNativeParameters()
{
    UpdateNativeParametersForControlGroup(ParameterControlGroup::Envelope);
    UpdateNativeParametersForControlGroup(ParameterControlGroup::EnvelopeHighFrequency);
    UpdateNativeParametersForControlGroup(ParameterControlGroup::AutomationTrack);
}

// Advances the envelope states without sending their values; the regular Update advances these
// same states too.
void ParameterControllerState::UpdateHighFrequency(const UpdateContext& context)
{
    for (auto& [paramId, state] : envelopeStates)
        if (state->HighFrequency())
            state->Update(context);
}

void ParameterControllerState::StartEnvelopes()
{
    for (auto& [paramId, state] : envelopeStates)
        state->Start();
}

void ParameterControllerState::ReleaseEnvelopes()
{
    for (auto& [paramId, state] : envelopeStates)
        state->Release();
}

void ParameterControllerState::QuickReleaseVolumeEnvelopes()
{
    // Finished envelopes are left alone, and those not of volume style keep running.
    for (auto& [paramId, state] : envelopeStates)
        if (!state->IsDone() && state->IsVolumeStyle())
            state->QuickRelease(true);
}

bool ParameterControllerState::GetAutomationTrackControlledValue(int32_t paramId, float& value) const
{
    // Cleared first, so the early return leaves 0 rather than the caller's old value.
    value = 0.0f;
    const BasePlayer* player = Player();
    if (!channelState || (player && !player->AllowTracks()))
        return false;
    // Parameter ids are looked up together with the controller's id, which tells apart equal
    // parameter ids of different controllers on one channel.
    return channelState->GetAutomationTrackValue(ControllerParamId(controller->Id(), paramId), value);
}

bool ParameterControllerState::GetEnvelopeControlledParameterValue(int32_t paramId, float& value) const
{
    value = 0.0f;
    const EnvelopeState* state = FindEnvelopeState(paramId);
    if (!state)
        return false;
    value = state->Value();
    return true;
}

float ParameterControllerState::GetParameterFixedValue(int32_t paramId) const
{
    // Reads the model directly, even when an envelope or a track drives the parameter.
    return controller->Parameters().GetValue(controller, paramId).Float();
}

EnvelopeState* ParameterControllerState::FindEnvelopeState(int32_t paramId) const
{
    // A linear search in creation order. The pointer returned stays owned by the list, and growth
    // of the list does not invalidate it because the entries hold the states by unique_ptr.
    auto found = std::find_if(envelopeStates.begin(), envelopeStates.end(),
                              [paramId](const auto& entry) { return entry.first == paramId; });
    return found == envelopeStates.end() ? nullptr : found->second.get();
}

} // namespace ostra
