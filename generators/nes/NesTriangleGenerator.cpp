/*
 * Builds the triangle's parameter set from pitch, band-limiting, blend and per-note rows, without
 * the envelope and volume rows that the square voice adds first. The set is created on first use
 * and then shared by the generators.
 */
#include "generators/nes/NesTriangleGenerator.h"

#include "ostracore/binding/OstraCore.h"
#include "model/instruments/GeneratorType.h"

namespace ostra {

NesTriangleGeneratorParameters::NesTriangleGeneratorParameters() : NesBaseParameters(GeneratorType::NesTriangle)
{
    AddPitchParameters();
    AddNesBandLimitingParameters();
    AddBlendAndPerNoteParameters();
    Build();
}

NesTriangleGeneratorParameters& NesTriangleGenerator::StaticParameters()
{
    static NesTriangleGeneratorParameters parameters;
    return parameters;
}

HashName NesTriangleGenerator::TypeName() const
{
    return GeneratorType::NesTriangle;
}

int32_t NesTriangleGenerator::NativeType() const
{
    return int32_t(OstraCore::TYPE_NES_TRIANGLE);
}

} // namespace ostra
