#pragma once
// A free curve over a normalized time axis. Only what creation by kind and
// the common record need so far: the kind and its curve.
#include "model/CurveEnvelopeBase.h"
#include "model/EnvelopeType.h"

namespace ostra {

class CurveEnvelope : public CurveEnvelopeBase {
public:
    using CurveEnvelopeBase::CurveEnvelopeBase;
    HashName TypeName() const override { return EnvelopeType::CustomCurve; }
};

} // namespace ostra
