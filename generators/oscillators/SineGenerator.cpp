/*
 * Assembles the sine's parameter set and gives generators built with an instrument a default
 * envelope. The rows are added piece by piece because AddBandLimitedTrailingParameters would also
 * bring in the treble, bass and cooldown rows. The sine has no values of its own, so
 * OscillatorBase does its serialization.
 */
#include "generators/oscillators/SineGenerator.h"

#include "ostracore/binding/OstraCore.h"
#include "model/instruments/GeneratorType.h"

namespace ostra {

SineGeneratorParameters::SineGeneratorParameters() : OscillatorParameters(GeneratorType::Sine)
{
    AddLeadingParameters();
    AddPitchParameters();
    AddBlendParameters();
    AddPerNoteRows();
    Build();
}

SineGenerator::SineGenerator(ostra::Instrument* instrument, int32_t id) : OscillatorBase(instrument, id)
{
    CreateDefaultEnvelope();
}

SineGeneratorParameters& SineGenerator::StaticParameters()
{
    static SineGeneratorParameters parameters;
    return parameters;
}

HashName SineGenerator::TypeName() const
{
    return GeneratorType::Sine;
}

int32_t SineGenerator::NativeType() const
{
    return int32_t(OstraCore::TYPE_SINE);
}

} // namespace ostra
