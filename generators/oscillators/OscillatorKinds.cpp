/*
 * Registers the saw, square, triangle and sine kinds under their type names. Each registration is
 * followed by a call to that kind's StaticParameters, whose result is dropped: the call is made to
 * construct the function-local static set now instead of at its first later use.
 */
#include "generators/oscillators/OscillatorKinds.h"

#include "generators/oscillators/SawGenerator.h"
#include "generators/oscillators/SineGenerator.h"
#include "generators/oscillators/SquareGenerator.h"
#include "generators/oscillators/TriangleGenerator.h"
#include "model/instruments/GeneratorType.h"

namespace ostra {

void RegisterOscillatorKinds()
{
    GeneratorType::Register(GeneratorType::Saw, GeneratorKind::Of<SawGenerator>());
    SawGenerator::StaticParameters();
    GeneratorType::Register(GeneratorType::Square, GeneratorKind::Of<SquareGenerator>());
    SquareGenerator::StaticParameters();
    GeneratorType::Register(GeneratorType::Triangle, GeneratorKind::Of<TriangleGenerator>());
    TriangleGenerator::StaticParameters();
    GeneratorType::Register(GeneratorType::Sine, GeneratorKind::Of<SineGenerator>());
    SineGenerator::StaticParameters();
}

} // namespace ostra
