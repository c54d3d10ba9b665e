/*
 * Builds a small parameter set, with a sample map row and the band-limiting rows but no envelope
 * or volume, and ties the generator to its type name and native type.
 */
#include "generators/nes/NesDpcmGenerator.h"

#include "ostracore/binding/OstraCore.h"
#include "model/instruments/GeneratorType.h"

namespace ostra {

NesDpcmParameters::NesDpcmParameters() : NesBaseParameters(SetId.hash)
{
    AddEditSampleMapParameter(GeneralTabLabel, 0);
    AddNesBandLimitingParameters();
    Build();
}

NesDpcmParameters& NesDpcmGenerator::StaticParameters()
{
    static NesDpcmParameters parameters;
    return parameters;
}

HashName NesDpcmGenerator::TypeName() const
{
    return GeneratorType::NesDpcm;
}

int32_t NesDpcmGenerator::NativeType() const
{
    return int32_t(OstraCore::TYPE_NES_DPCM);
}

} // namespace ostra
