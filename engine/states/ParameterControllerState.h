#pragma once
// The run-time twin, inside one player, of one model ParameterController (a
// channel, an effect or a generator). On creation it decides once, per
// parameter, what drives it (its fixed value, an envelope, an automation
// track or a per-note value), owns one envelope state per envelope, and
// sends values to the subclass's native object group by group.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/states/AdvanceContext.h"
#include "engine/states/EnvelopeState.h"
#include "engine/states/ParameterControlGroup.h"
#include "engine/states/ParameterMask.h"
#include "engine/states/UpdateContext.h"

namespace ostra {

class BasePlayer;
class ChannelState;
class Envelope;
class ParameterController;
class ParameterInfo;
class ParameterSet;

class alignas(64) ParameterControllerState {
public:
    // Envelope states by parameter id, in creation order.
    using EnvelopeStateList = std::vector<std::pair<int32_t, std::unique_ptr<EnvelopeState>>>;

    ParameterControllerState() = default;
    virtual ~ParameterControllerState();
    ParameterControllerState(const ParameterControllerState&) = delete;
    ParameterControllerState& operator=(const ParameterControllerState&) = delete;

    virtual bool ManualReleaseMode() const { return false; }
    virtual void UpdateUncontrolledNativeParameters();
    // Sends one value to the subclass's native object.
    virtual void UpdateNativeParameter(const ParameterInfo& parameter, ParameterControlGroup group) = 0;
    virtual float GetParameterValue(const ParameterInfo& parameter, ParameterControlGroup group);
    virtual void Trigger() { StartEnvelopes(); }
    virtual void Release() { ReleaseEnvelopes(); }
    virtual void OnParameterPlayerVersionChanged() { UpdateUncontrolledNativeParameters(); }
    // Without a context (a check made while triggering a note) the
    // envelopes are not looked at.
    virtual void CheckForUserModifications(const AdvanceContext* context);
    virtual void ValidateIntegrity() {}
    // Advances the envelopes and sends what they and the automation drive.
    // Runs for every state on every update; inline, so that the kinds that
    // extend it skip a call.
    virtual void Update(const UpdateContext& context)
    {
        for (auto& [paramId, state] : envelopeStates)
            state->Update(context);
        // Most channels and effects have none of these groups.
        if (groupMask & UpdatedGroups)
            UpdateDrivenNativeParameters();
    }
    virtual void UpdateHighFrequency(const UpdateContext& context);

    // True when at least one value was sent. Asked several times per
    // update, mostly of groups without parameters, so the group check is
    // inline.
    bool UpdateNativeParametersForControlGroup(ParameterControlGroup group)
    {
        if (uint32_t(group) >= 32 || !(groupMask & (uint32_t(1) << uint32_t(group))))
            return false;
        // The high-frequency group's bit stands for its envelopes; its mask
        // holds no parameter.
        const ParameterMask* bits = MaskOf(group);
        if (!bits || bits->IsEmpty())
            return false;
        return UpdateNativeParametersOfGroup(group, *bits);
    }
    ParameterMask GetControlGroupBitmask(ParameterControlGroup group) const;
    void SetControlBitmask(ParameterControlGroup group, int32_t ordinal);
    uint32_t GroupMask() const { return groupMask; }
    // False when Update has nothing to do: no envelopes to advance and no
    // group that is sent on every update.
    bool HasUpdateWork() const { return !envelopeStates.empty() || (groupMask & UpdatedGroups) != 0; }

    void StartEnvelopes();
    void ReleaseEnvelopes();
    void QuickReleaseVolumeEnvelopes();

    bool GetAutomationTrackControlledValue(int32_t paramId, float& value) const;
    bool GetEnvelopeControlledParameterValue(int32_t paramId, float& value) const;
    float GetParameterFixedValue(int32_t paramId) const;
    EnvelopeState* FindEnvelopeState(int32_t paramId) const;

    ostra::ParameterController* GetParameterController() const { return controller; }
    ostra::ChannelState* GetChannelState() const { return channelState; }
    const EnvelopeStateList& EnvelopesStates() const { return envelopeStates; }
    bool HasHighFrequencyEnvelopes() const { return hasHighFrequencyEnvelopes; }
    void UpdateControllerHash() {}

protected:
    // Called by each subclass constructor: classifies the parameters and
    // creates the envelope states.
    void InitializeParameterControllerState(ostra::ChannelState* channelState, ostra::ParameterController* controller);
    BasePlayer* Player() const;
    // Sends the groups that Update sends: envelope, high-frequency envelope
    // and automation track, in that order. A kind may send the envelope
    // group its own faster way, as long as it sends what
    // UpdateNativeParametersForControlGroup would.
    virtual void UpdateDrivenNativeParameters();

    // What the update of every state reads, together at the start of the
    // object: updates run between the DSP's blocks, with the states out of
    // the cache.
    EnvelopeStateList envelopeStates;
    uint32_t groupMask = 0;
    bool hasHighFrequencyEnvelopes = false;
    ParameterMask groupBitmaskEnvelope;

    int64_t paramsVersion = 0;
    ostra::ParameterController* controller = nullptr;
    // The controller's descriptions, which the group masks index by
    // ordinal; read once instead of through a virtual call per update.
    const ParameterSet* parameterSet = nullptr;
    ostra::ChannelState* channelState = nullptr;
    ParameterMask groupBitmaskUncontrolled;
    ParameterMask groupBitmaskEnvelopeHighFreq;
    ParameterMask groupBitmaskAutomation;
    ParameterMask groupBitmaskPerNote;
    ParameterMask groupBitmaskPerNoteCurve;

private:
    // The groups that Update sends.
    static constexpr uint32_t UpdatedGroups = (uint32_t(1) << uint32_t(ParameterControlGroup::Envelope)) |
                                              (uint32_t(1) << uint32_t(ParameterControlGroup::EnvelopeHighFrequency)) |
                                              (uint32_t(1) << uint32_t(ParameterControlGroup::AutomationTrack));

    // Sends every parameter of the group's mask, in ordinal order.
    bool UpdateNativeParametersOfGroup(ParameterControlGroup group, const ParameterMask& groupBits);
    void ClassifyParameters();
    void CreateEnvelopeStates();
    std::unique_ptr<EnvelopeState> CreateEnvelopeState(Envelope* envelope);
    ParameterMask* MaskOf(ParameterControlGroup group)
    {
        return const_cast<ParameterMask*>(std::as_const(*this).MaskOf(group));
    }
    const ParameterMask* MaskOf(ParameterControlGroup group) const
    {
        switch (group) {
        case ParameterControlGroup::Uncontrolled: return &groupBitmaskUncontrolled;
        case ParameterControlGroup::Envelope: return &groupBitmaskEnvelope;
        case ParameterControlGroup::EnvelopeHighFrequency: return &groupBitmaskEnvelopeHighFreq;
        case ParameterControlGroup::AutomationTrack: return &groupBitmaskAutomation;
        case ParameterControlGroup::PerNote: return &groupBitmaskPerNote;
        case ParameterControlGroup::PerNoteCurve: return &groupBitmaskPerNoteCurve;
        }
        return nullptr;
    }
};

} // namespace ostra
