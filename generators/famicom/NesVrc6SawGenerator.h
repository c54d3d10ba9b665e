/*
 * Declares the VRC6 saw generator and its parameter set, which the generator reaches through
 * StaticParameters() whichever constructor made it.
 */
#pragma once
// The sawtooth channel of the VRC6, whose accumulator gives 32 volume steps.
#include <cstdint>

#include "generators/nes/NesBaseParameters.h"
#include "generators/nes/NesGeneratorBase.h"

namespace ostra {

class NesVrc6SawGeneratorParameters : public NesBaseParameters {
public:
    // The highest level, not the number of levels: 0 to 31 makes 32 of them, and 1/31 is the size
    // of one step.
    static constexpr int32_t VolumeSteps = 31;
    static const ScaledVolumeFormatter EnvelopeFormatter;
    static const ScaledVolumeFormatter VolumeFormatter;

    NesVrc6SawGeneratorParameters();
};

class NesVrc6SawGenerator : public NesGeneratorBase {
public:
    NesVrc6SawGenerator() = default;
    NesVrc6SawGenerator(ostra::Instrument* instrument, int32_t id);

    static NesVrc6SawGeneratorParameters& StaticParameters();
    ParameterSet& Parameters() const override { return StaticParameters(); }
    HashName TypeName() const override;
    int32_t NativeType() const override;
};

} // namespace ostra
