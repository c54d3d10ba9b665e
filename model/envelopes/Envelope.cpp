/*
 * Holds what the envelope kinds share: which dynamics curves exist, the value range, the version
 * number and the common record. The flags of the parameter description decide the curves, and the
 * owning controller supplies the range and, through its project, the version numbers. A derived
 * kind calls EnforceEnvelopeStyle again once it is constructed or loaded, because the answer
 * depends on its own overrides and on the description just read.
 */
#include "model/envelopes/Envelope.h"

#include <stdexcept>

#include "model/base/CorruptedDataError.h"
#include "model/parameters/ParameterController.h"
#include "model/parameters/ParameterInfo.h"
#include "model/parameters/ParameterSet.h"
#include "model/project/Project.h"
#include "model/project/ProjectBuffer.h"

namespace ostra {

namespace {

// The points given are only starting values; a curve that already exists is left alone, which
// makes repeated style checks harmless to edited curves.
void EnsureCurve(std::unique_ptr<DynamicsCurve>& curve, float x0, float y0, float x1, float y1)
{
    if (!curve)
        curve = std::make_unique<DynamicsCurve>(x0, y0, x1, y1);
}

// Velocity and after-touch run over 0..1, key over the note values 12..120.
constexpr float MinKey = 12.0f;
constexpr float MaxKey = 120.0f;

} // namespace

// The virtual call made here reaches the base version, since the derived part does not exist yet.
// SupportsRateDynamics therefore answers true, and a kind that overrides it has to apply the style
// again in its own constructor.
Envelope::Envelope(ostra::ParameterController* controller, int32_t id, const ParameterInfo* description)
    : id_(id), param_(description), paramCtrl_(controller)
{
    EnforceEnvelopeStyle();
    playerVersion_ = NextPlayerVersion();
}

Envelope::~Envelope() = default;

// Without a project the number just counts up locally, so a first envelope gets version 1. With
// one, it is drawn from the project's counter.
int64_t Envelope::NextPlayerVersion() const
{
    if (paramCtrl_ && paramCtrl_->Project())
        return paramCtrl_->Project()->GetNextPlayerVersion();
    return playerVersion_ + 1;
}

void Envelope::IncrementPlayerVersion()
{
    playerVersion_ = NextPlayerVersion();
}

bool Envelope::HasParamFlag(ParameterFlags flag) const
{
    return param_ && param_->HasFlag(flag);
}

float Envelope::MinValue() const
{
    return param_ ? param_->GetMinValue(paramCtrl_) : 0.0f;
}

float Envelope::MaxValue() const
{
    return param_ ? param_->GetMaxValue(paramCtrl_) : 1.0f;
}

float Envelope::MinGridValue() const
{
    return param_ ? param_->GetGridMinValue(paramCtrl_) : 0.0f;
}

float Envelope::MaxGridValue() const
{
    return param_ ? param_->GetGridMaxValue(paramCtrl_) : 1.0f;
}

void Envelope::EnforceEnvelopeStyle()
{
    // This test comes before the volume test, so a parameter with both the channel and the volume
    // flag gets no dynamics curves.
    if (IsChannelStyle() || StateLess()) {
        velocityRate_.reset();
        velocityScale_.reset();
        keyRate_.reset();
        keyScale_.reset();
        afterTouchRate_.reset();
        afterTouchScale_.reset();
        return;
    }
    if (IsVolumeStyle()) {
        // Only the velocity scale starts as a slope, giving 0.5 at velocity 0.5. The key scale
        // starts flat at 1 and the rate curves flat at 0.
        EnsureCurve(velocityScale_, 0.0f, 0.0f, 1.0f, 1.0f);
        EnsureCurve(keyScale_, MinKey, 1.0f, MaxKey, 1.0f);
        if (SupportsRateDynamics()) {
            EnsureCurve(velocityRate_, 0.0f, 0.0f, 1.0f, 0.0f);
            EnsureCurve(keyRate_, MinKey, 0.0f, MaxKey, 0.0f);
        } else {
            velocityRate_.reset();
            keyRate_.reset();
        }
        afterTouchRate_.reset();
        afterTouchScale_.reset();
        return;
    }
    EnsureCurve(afterTouchScale_, 0.0f, 1.0f, 1.0f, 1.0f);
    if (SupportsRateDynamics())
        EnsureCurve(afterTouchRate_, 0.0f, 0.0f, 1.0f, 0.0f);
    else
        afterTouchRate_.reset();
    velocityRate_.reset();
    velocityScale_.reset();
    keyRate_.reset();
    keyScale_.reset();
}

void Envelope::Serialize(ProjectBuffer& buffer)
{
    buffer.Serialize(id_, true);
    IParameterController* owner = paramCtrl_;
    buffer.Serialize(owner);
    // A restored owner of another type is ignored, and the controller set before loading stays.
    if (buffer.IsReading())
        if (auto* controller = dynamic_cast<ostra::ParameterController*>(owner))
            paramCtrl_ = controller;
    buffer.Serialize(delayTime_);
    buffer.Serialize(pinned_);

    if (!HasFlag(buffer.Flags(), ProjectBufferFlags::SkipEnvelopeParam)) {
        int32_t setId = param_ ? param_->SetId() : 0;
        int32_t paramId = param_ ? param_->Id() : 0;
        buffer.Serialize(setId);
        buffer.Serialize(paramId);
        // An unknown set or parameter id surfaces as corrupted data instead of a plain lookup
        // error.
        if (buffer.IsReading()) {
            try {
                param_ = ParameterSet::FindParameterSet(setId).Find(paramId);
            } catch (const std::out_of_range& error) {
                throw CorruptedDataError(std::string("envelope of ") + error.what());
            }
        }
    }

    // The order of this list is part of the record layout. Each curve is preceded by a presence
    // flag, and an absent one takes no further space.
    for (auto* curve : {&velocityRate_, &velocityScale_, &keyRate_, &keyScale_, &afterTouchRate_, &afterTouchScale_}) {
        bool present = *curve != nullptr;
        buffer.Serialize(present);
        if (!present)
            continue;
        // Reached only while reading, as a curve being written exists already.
        if (!*curve)
            *curve = std::make_unique<DynamicsCurve>();
        (*curve)->Serialize(buffer);
    }

    if (buffer.IsReading())
        playerVersion_ = NextPlayerVersion();
}

} // namespace ostra
