#pragma once
// Drives one parameter of one parameter controller over the life of a note
// or in step with the song. The kinds (ADSR, curve, sequence) share this
// base: the owner and description, the delay, the pinned switch, the
// velocity, key and after-touch dynamics and the common record layout.
#include <cstdint>
#include <memory>

#include "model/envelopes/DynamicsCurve.h"
#include "model/base/HashName.h"
#include "model/project/IProjectSerializable.h"
#include "model/parameters/ParameterFlags.h"

namespace ostra {

class ParameterController;
class ParameterInfo;

class Envelope : public IProjectSerializable {
public:
    Envelope() = default;
    Envelope(ostra::ParameterController* controller, int32_t id, const ParameterInfo* description);
    ~Envelope() override;
    Envelope(const Envelope&) = delete;
    Envelope& operator=(const Envelope&) = delete;

    virtual HashName TypeName() const = 0;
    virtual bool HasLoopPoint() const { return false; }
    virtual bool HasReleasePoint() const { return false; }
    virtual bool SupportsRateDynamics() const { return true; }
    virtual float Loop() const { return -1.0f; }
    virtual float Release() const { return -1.0f; }
    // Creates or removes the dynamics curves that the parameter's style
    // calls for; curves that exist keep their points.
    virtual void EnforceEnvelopeStyle();
    // Returns whether anything changed.
    virtual bool ClampValuesToRange() { return false; }
    virtual void ValidateIntegrity() const {}
    void Serialize(ProjectBuffer& buffer) override;

    int32_t Id() const { return id_; }
    int64_t PlayerVersion() const { return playerVersion_; }
    void IncrementPlayerVersion();
    ostra::ParameterController* ParameterController() const { return paramCtrl_; }
    // The owner sets itself before loading the envelope's body, so range
    // lookups during the load see it.
    void SetParameterController(ostra::ParameterController* controller) { paramCtrl_ = controller; }
    const ParameterInfo* Parameter() const { return param_; }
    float DelayTime() const { return delayTime_; }
    void SetDelayTime(float time) { delayTime_ = time; }
    bool Pinned() const { return pinned_; }
    void SetPinned(bool pinned) { pinned_ = pinned; }

    DynamicsCurve* VelocityRate() const { return velocityRate_.get(); }
    DynamicsCurve* VelocityScale() const { return velocityScale_.get(); }
    DynamicsCurve* KeyRate() const { return keyRate_.get(); }
    DynamicsCurve* KeyScale() const { return keyScale_.get(); }
    DynamicsCurve* AfterTouchRate() const { return afterTouchRate_.get(); }
    DynamicsCurve* AfterTouchScale() const { return afterTouchScale_.get(); }

    // The description's range with the owner as provider (0..1 without one).
    float MinValue() const;
    float MaxValue() const;
    float MinGridValue() const;
    float MaxGridValue() const;
    float GridRange() const { return MaxGridValue() - MinGridValue(); }

    bool IsChannelStyle() const { return HasParamFlag(ParameterFlags::EnvelopeStyleChannel); }
    bool IsVolumeStyle() const { return HasParamFlag(ParameterFlags::EnvelopeStyleVolume); }
    bool StateLess() const { return HasParamFlag(ParameterFlags::EnvelopeNoState); }
    bool AllowResize() const { return !HasParamFlag(ParameterFlags::EnvelopeNoResize); }
    bool NoTimeControl() const { return HasParamFlag(ParameterFlags::EnvelopeNoTimeControl); }

private:
    bool HasParamFlag(ParameterFlags flag) const;
    int64_t NextPlayerVersion() const;

    int32_t id_ = -1;
    float delayTime_ = 0.0f;
    bool pinned_ = false;
    const ParameterInfo* param_ = nullptr;
    ostra::ParameterController* paramCtrl_ = nullptr;
    int64_t playerVersion_ = 0;
    std::unique_ptr<DynamicsCurve> velocityRate_;
    std::unique_ptr<DynamicsCurve> velocityScale_;
    std::unique_ptr<DynamicsCurve> keyRate_;
    std::unique_ptr<DynamicsCurve> keyScale_;
    std::unique_ptr<DynamicsCurve> afterTouchRate_;
    std::unique_ptr<DynamicsCurve> afterTouchScale_;
};

} // namespace ostra
