#pragma once
// A list of step values. Only what creation by kind and the common record
// need so far: the kind, and no rate dynamics.
#include "model/Envelope.h"
#include "model/EnvelopeType.h"

namespace ostra {

class SequenceEnvelope : public Envelope {
public:
    SequenceEnvelope() = default;
    SequenceEnvelope(ostra::ParameterController* controller, int32_t id, const ParameterInfo* description)
        : Envelope(controller, id, description)
    {
        // The base constructor ran the style rule before this kind existed.
        EnforceEnvelopeStyle();
    }

    HashName TypeName() const override { return EnvelopeType::Sequence; }
    bool SupportsRateDynamics() const override { return false; }
};

} // namespace ostra
