#include "generators/nes/NesPcmGenerator.h"

#include "ostracore/binding/OstraCore.h"
#include "model/instruments/GeneratorType.h"

namespace ostra {

NesPcmParameters::NesPcmParameters() : GeneratorParameters(GeneratorType::NesPcm)
{
    // The only row: the panel shows it without a tab.
    AddEditSampleMapParameter(LocalizedString(), 0);
    Build();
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

} // namespace ostra
