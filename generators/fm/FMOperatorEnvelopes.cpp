/*
 * Creates the pair of envelopes an FM operator starts with and reshapes the ADSR one. Creation
 * always begins from presets, and ShapeOperatorEnvelope can then move the ADSR stages away from
 * them.
 */
#include "generators/fm/FMOperatorEnvelopes.h"

#include "model/envelopes/AdsrEnvelope.h"
#include "model/envelopes/CurveEnvelope.h"
#include "model/envelopes/CurveEnvelopePreset.h"
#include "model/envelopes/EnvelopeType.h"
#include "model/envelopes/EnvelopeUnits.h"
#include "model/parameters/ParameterController.h"

namespace ostra::fm {

void CreateOperatorEnvelopes(ParameterController& controller, const ParameterInfo& level, const ParameterInfo& curve)
{
    // The unchecked casts here rely on CreateEnvelope returning the class that matches the
    // requested type.
    auto* adsr = static_cast<AdsrEnvelope*>(controller.CreateEnvelope(EnvelopeType::Adsr, level, false));
    adsr->SetFromPreset(AdsrEnvelopePreset::Lead);

    auto* shape = static_cast<CurveEnvelope*>(controller.CreateEnvelope(EnvelopeType::CustomCurve, curve, false));
    shape->SetFromPreset(CurveEnvelopePreset::FMSine, -1.0f, 1.0f);
    shape->SetUnits(EnvelopeUnits::Phase);
}

void ShapeOperatorEnvelope(Envelope* envelope, const OperatorEnvelopeShape& shape)
{
    // A null envelope also gives null here and is skipped.
    auto* adsr = dynamic_cast<AdsrEnvelope*>(envelope);
    if (!adsr)
        return;
    adsr->SetAttackTime(shape.attack);
    // Tests whether a power is present, not its value, so a power of 0 is still applied.
    if (shape.attackPower)
        adsr->SetAttackPower(*shape.attackPower);
    adsr->SetDecayTime(shape.decay);
    if (shape.decayPower)
        adsr->SetDecayPower(*shape.decayPower);
    adsr->SetSustainGain(shape.sustain);
    adsr->SetReleaseTime(shape.release);
    if (shape.releasePower)
        adsr->SetReleasePower(*shape.releasePower);
    // The stages no longer match the preset they were created from.
    adsr->MarkCustomPreset();
}

} // namespace ostra::fm
