#include "generators/pcm/PcmKinds.h"

#include "generators/pcm/PcmGenerator.h"
#include "model/instruments/GeneratorType.h"

namespace ostra {

void RegisterPcmKinds()
{
    GeneratorType::Register(GeneratorType::Pcm, GeneratorKind::Of<PcmGenerator>());
    PcmGenerator::StaticParameters();
    PcmSampleMapEntry::StaticParameters();
}

} // namespace ostra
