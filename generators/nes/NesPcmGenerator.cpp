#include "generators/nes/NesPcmGenerator.h"

#include "engine/binding/OstraCore.h"
#include "model/GeneratorType.h"
#include "model/Project.h"
#include "model/ProjectBuffer.h"

namespace ostra {

NesPcmParameters::NesPcmParameters() : GeneratorParameters(GeneratorType::NesPcm)
{
    // The only row: the panel shows it without a tab.
    AddEditSampleMapParameter(LocalizedString(), 0);
    Build();
}

NesPcmGenerator::NesPcmGenerator(ostra::Instrument* instrument, int32_t id)
    : NesGeneratorBase(instrument, id, DefaultBlipTrebleAtt),
      sampleMap_(std::make_unique<NesPcmSampleMap>(this, Project() ? Project()->GenerateUniqueId() : -1))
{
}

NesPcmParameters& NesPcmGenerator::StaticParameters()
{
    static NesPcmParameters parameters;
    return parameters;
}

HashName NesPcmGenerator::TypeName() const
{
    return GeneratorType::NesPcm;
}

int32_t NesPcmGenerator::NativeType() const
{
    return int32_t(OstraCore::TYPE_NES_PCM);
}

void NesPcmGenerator::Serialize(ProjectBuffer& buffer)
{
    NesGeneratorBase::Serialize(buffer);
    buffer.CreateAndSerialize(sampleMap_);
}

} // namespace ostra
