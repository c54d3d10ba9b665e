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

#include "engine/AdvanceContext.h"
#include "engine/EnvelopeState.h"
#include "engine/ParameterControlGroup.h"
#include "engine/ParameterMask.h"
#include "engine/UpdateContext.h"

namespace ostra {

class BasePlayer;
class ChannelState;
class Envelope;
class ParameterController;
class ParameterInfo;

class ParameterControllerState {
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
    virtual void Update(const UpdateContext& context);
    virtual void UpdateHighFrequency(const UpdateContext& context);

    // True when at least one value was sent.
    bool UpdateNativeParametersForControlGroup(ParameterControlGroup group);
    ParameterMask GetControlGroupBitmask(ParameterControlGroup group) const;
    void SetControlBitmask(ParameterControlGroup group, int32_t ordinal);
    uint32_t GroupMask() const { return groupMask; }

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

    int64_t paramsVersion = 0;
    ostra::ParameterController* controller = nullptr;
    ostra::ChannelState* channelState = nullptr;
    EnvelopeStateList envelopeStates;
    bool hasHighFrequencyEnvelopes = false;
    uint32_t groupMask = 0;
    ParameterMask groupBitmaskUncontrolled;
    ParameterMask groupBitmaskEnvelope;
    ParameterMask groupBitmaskEnvelopeHighFreq;
    ParameterMask groupBitmaskAutomation;
    ParameterMask groupBitmaskPerNote;
    ParameterMask groupBitmaskPerNoteCurve;

private:
    void ClassifyParameters();
    void CreateEnvelopeStates();
    std::unique_ptr<EnvelopeState> CreateEnvelopeState(Envelope* envelope);
    ParameterMask* MaskOf(ParameterControlGroup group);
    const ParameterMask* MaskOf(ParameterControlGroup group) const;
};

} // namespace ostra
