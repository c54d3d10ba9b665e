#pragma once
// Base of the chip kinds' parameter sets: the rows their tables end with.
#include <cstdint>

#include "model/instruments/GeneratorParameters.h"

namespace ostra {

class ChipGeneratorParameters : public GeneratorParameters {
public:
    // `setId` is the kind's type-name hash.
    explicit ChipGeneratorParameters(int32_t setId) : GeneratorParameters(setId) {}

protected:
    // The output filter with the chip's defaults: treble, bass in column 0
    // and cooldown in column 1.
    void AddBandLimitingParameters(float trebleAtt, float trebleFreq, float bassFreq, bool cooldown);
    // Blend, then velocity, tune, after-touch and generator group per note
    // (a chip voice cannot pan a single note).
    void AddBlendAndPerNoteParameters();
    // Pitch, the output filter, blend and the per-note rows.
    void AddPitchOutputAndNoteParameters(float trebleAtt, float trebleFreq, float bassFreq, bool cooldown);
};

} // namespace ostra
