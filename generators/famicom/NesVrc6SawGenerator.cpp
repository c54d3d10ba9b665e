/*
 * Describes the VRC6 saw's parameters and builds its generators. The parameter set is shared by
 * the whole kind, while each generator created for an instrument also gets a default envelope.
 */
#include "generators/famicom/NesVrc6SawGenerator.h"

#include "ostracore/binding/OstraCore.h"
#include "model/instruments/GeneratorType.h"

namespace ostra {

const ScaledVolumeFormatter NesVrc6SawGeneratorParameters::EnvelopeFormatter(VolumeSteps);
const ScaledVolumeFormatter NesVrc6SawGeneratorParameters::VolumeFormatter(VolumeSteps);

NesVrc6SawGeneratorParameters::NesVrc6SawGeneratorParameters() : NesBaseParameters(GeneratorType::NesVrc6Saw)
{
    // One step is 1/31, about 0.032, so both parameters move by whole volume levels.
    AddEnvelopeParameter(GeneralTabLabel, 0, 1.0f / float(VolumeSteps), &EnvelopeFormatter);
    AddVolumeParameter(GeneralTabLabel, 1, 1.0f / float(VolumeSteps), &VolumeFormatter);
    AddPitchParameters();
    AddNesBandLimitingParameters();
    AddBlendAndPerNoteParameters();
    Build();
}

NesVrc6SawGenerator::NesVrc6SawGenerator(ostra::Instrument* instrument, int32_t id)
    : NesGeneratorBase(instrument, id, DefaultBlipTrebleAtt)
{
    CreateDefaultEnvelope();
}

NesVrc6SawGeneratorParameters& NesVrc6SawGenerator::StaticParameters()
{
    // Built on the first call, then shared by every VRC6 saw generator.
    static NesVrc6SawGeneratorParameters parameters;
    return parameters;
}

HashName NesVrc6SawGenerator::TypeName() const
{
    return GeneratorType::NesVrc6Saw;
}

int32_t NesVrc6SawGenerator::NativeType() const
{
    return int32_t(OstraCore::TYPE_NES_VRC6_SAW);
}

} // namespace ostra
