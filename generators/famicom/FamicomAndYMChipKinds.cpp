/*
 * Registers nine sound-chip generator kinds, each under its own type name, and calls
 * StaticParameters functions along the way so that the parameter sets are built at registration
 * instead of at their first use.
 */
#include "generators/famicom/FamicomAndYMChipKinds.h"

#include "generators/famicom/NesFdsGenerator.h"
#include "generators/famicom/NesSunsoft5BGenerator.h"
#include "generators/famicom/NesVrc7Generator.h"
#include "generators/famicom/NesNamco163Generator.h"
#include "generators/famicom/NesVrc6SawGenerator.h"
#include "generators/famicom/NesVrc6SquareGenerator.h"
#include "generators/ym/YM2149Generator.h"
#include "generators/ym/YM2413FMGenerator.h"
#include "generators/ym/YM2610SampleGenerator.h"
#include "model/instruments/GeneratorType.h"

namespace ostra {

void RegisterFamicomAndYMChipKinds()
{
    // The name and the class of a registration belong together: a generator also reports its type
    // name through TypeName, so the two have to agree.
    GeneratorType::Register(GeneratorType::YM2413FM, GeneratorKind::Of<YM2413FMGenerator>());
    YM2413FMGenerator::StaticParameters();
    GeneratorType::Register(GeneratorType::YM2149, GeneratorKind::Of<YM2149Generator>());
    YM2149GeneratorBase::StaticParameters();
    GeneratorType::Register(GeneratorType::YM2610Sample, GeneratorKind::Of<YM2610SampleGenerator>());
    YM2610SampleGenerator::StaticParameters();
    // Sample map entries have a parameter set apart from the generator's, so they get a call of
    // their own.
    YM2610SampleMapEntry::StaticParameters();
    GeneratorType::Register(GeneratorType::NesVrc6Square, GeneratorKind::Of<NesVrc6SquareGenerator>());
    NesVrc6SquareGenerator::StaticParameters();
    GeneratorType::Register(GeneratorType::NesVrc6Saw, GeneratorKind::Of<NesVrc6SawGenerator>());
    NesVrc6SawGenerator::StaticParameters();
    GeneratorType::Register(GeneratorType::NesNamco163, GeneratorKind::Of<NesNamco163Generator>());
    NesNamco163Generator::StaticParameters();
    // The wave-table set keeps its parameters in its own function-local static, separate from the
    // generator's, hence the second call.
    Namco163WaveTableSet::StaticParameters();
    GeneratorType::Register(GeneratorType::NesFds, GeneratorKind::Of<NesFdsGenerator>());
    // The first call runs the NesFdsGeneratorParameters constructor; later calls return the same
    // object.
    NesFdsGenerator::StaticParameters();
    FdsWaveTableSet::StaticParameters();
    GeneratorType::Register(GeneratorType::NesVrc7, GeneratorKind::Of<NesVrc7Generator>());
    NesVrc7Generator::StaticParameters();
    GeneratorType::Register(GeneratorType::NesSunsoft5B, GeneratorKind::Of<NesSunsoft5BGenerator>());
}

} // namespace ostra
