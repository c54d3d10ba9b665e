/*
 * Registers each of the three chip kinds in the generator table and then calls its
 * StaticParameters, so that the parameter table is requested here and does not wait for a
 * generator of that kind to be created.
 */
#include "generators/ym/YMFMGeneratorKinds.h"

#include "generators/ym/YM2612FMGenerator.h"
#include "generators/ym/YM3812FMGenerator.h"
#include "generators/ym/YMF262FMGenerator.h"
#include "model/instruments/GeneratorType.h"

namespace ostra {

void RegisterYamahaFMKinds()
{
    GeneratorType::Register(GeneratorType::YM2612FM, GeneratorKind::Of<YM2612FMGenerator>());
    YM2612FMGenerator::StaticParameters();
    GeneratorType::Register(GeneratorType::YM3812FM, GeneratorKind::Of<YM3812FMGenerator>());
    YM3812FMGenerator::StaticParameters();
    GeneratorType::Register(GeneratorType::YMF262FM, GeneratorKind::Of<YMF262FMGenerator>());
    YMF262FMGenerator::StaticParameters();
}

} // namespace ostra
