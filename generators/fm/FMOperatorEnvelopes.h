#pragma once
// The two envelopes every operator of a new software FM generator gets, and
// the shaping of the ADSR one by a default preset. Kept apart from the
// generator class, whose headers cannot meet the envelopes'.
#include <cstdint>
#include <optional>

namespace ostra {

class Envelope;
class ParameterController;
class ParameterInfo;

namespace fm {

// One operator envelope's shape in seconds; powers left empty keep the
// preset's.
struct OperatorEnvelopeShape {
    float attack;
    std::optional<float> attackPower;
    float decay;
    std::optional<float> decayPower;
    float sustain;
    float release;
    std::optional<float> releasePower;
};

// Appends an ADSR envelope from the "Lead" preset on `level`, then a curve
// envelope with the FM sine over -1..1 in phase units on `curve`.
void CreateOperatorEnvelopes(ParameterController& controller, const ParameterInfo& level,
                             const ParameterInfo& curve);
// Moves the ADSR stages to the shape and marks the preset custom. Anything
// but an ADSR envelope is left alone.
void ShapeOperatorEnvelope(Envelope* envelope, const OperatorEnvelopeShape& shape);

} // namespace fm
} // namespace ostra
