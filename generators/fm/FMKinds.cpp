/*
 * Registers each FM kind under its type and at once asks for its static parameters, so the tables
 * are built here rather than on first use.
 */
#include "generators/fm/FMKinds.h"

#include "generators/fm/FMGeneratorKinds.h"
#include "model/instruments/GeneratorType.h"

namespace ostra {

void RegisterFMKinds()
{
    GeneratorType::Register(GeneratorType::FM2Op, GeneratorKind::Of<FM2OpGenerator>());
    FM2OpGenerator::StaticParameters();
    GeneratorType::Register(GeneratorType::FM3Op, GeneratorKind::Of<FM3OpGenerator>());
    FM3OpGenerator::StaticParameters();
    GeneratorType::Register(GeneratorType::FM4Op, GeneratorKind::Of<FM4OpGenerator>());
    FM4OpGenerator::StaticParameters();
}

} // namespace ostra
