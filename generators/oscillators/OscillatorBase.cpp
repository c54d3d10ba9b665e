/*
 * Implements the state shared by the basic oscillators: a guarded pan, the default envelope,
 * clamped step counts and the common part of serialization, which the kinds extend with their own
 * values.
 */
#include "generators/oscillators/OscillatorBase.h"

#include <algorithm>
#include <cmath>

#include "model/envelopes/EnvelopeType.h"
#include "model/instruments/GeneratorParameters.h"
#include "model/instruments/Instrument.h"
#include "model/project/ProjectBuffer.h"

namespace ostra {

void OscillatorBase::SetPan(float value)
{
    // A NaN would pass the clamp; it centres the voice instead.
    pan_ = std::isnan(value) ? 0.0f : std::clamp(value, -1.0f, 1.0f);
}

void OscillatorBase::CreateDefaultEnvelope()
{
    // The result of Find is dereferenced directly, so the kind's set must hold an Envelope row.
    const ParameterInfo* envelope = Parameters().Find(GeneratorParameters::Envelope);
    CreateEnvelope(EnvelopeType::Adsr, *envelope, false);
}

void OscillatorBase::StoreSteps(int32_t& steps, int32_t value)
{
    value = std::clamp(value, 0, 16);
    // Comparing after the clamp means that setting 20 on a count already at 16 changes nothing and
    // does not stamp the instrument.
    if (value == steps)
        return;
    steps = value;
    if (Instrument())
        Instrument()->IncrementPlayerVersion();
}

void OscillatorBase::SerializeParameterValues(ProjectBuffer& buffer)
{
    Generator::SerializeParameterValues(buffer);
    buffer.Serialize(inverted_);
    buffer.Serialize(pan_);
    blipSettings_.Serialize(buffer);
}

} // namespace ostra
