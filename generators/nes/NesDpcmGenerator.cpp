#include "generators/nes/NesDpcmGenerator.h"

#include "engine/binding/OstraCore.h"
#include "model/GeneratorType.h"
#include "model/Project.h"
#include "model/ProjectBuffer.h"

namespace ostra {

NesDpcmParameters::NesDpcmParameters() : NesBaseParameters(SetId.hash)
{
    AddEditSampleMapParameter(GeneralTabLabel, 0);
    AddNesBandLimitingParameters();
    Build();
}

NesDpcmGenerator::NesDpcmGenerator(ostra::Instrument* instrument, int32_t id)
    : NesGeneratorBase(instrument, id, DefaultBlipTrebleAtt),
      sampleMap_(std::make_unique<NesDpcmSampleMap>(this, Project() ? Project()->GenerateUniqueId() : -1))
{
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

void NesDpcmGenerator::Serialize(ProjectBuffer& buffer)
{
    NesGeneratorBase::Serialize(buffer);
    buffer.CreateAndSerialize(sampleMap_);
}

} // namespace ostra
