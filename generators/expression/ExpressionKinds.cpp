/*
 * Registers the expression generator under its type name, then calls StaticParameters so that its
 * parameter table exists from registration on.
 */
#include "generators/expression/ExpressionKinds.h"

#include "generators/expression/ExpressionGenerator.h"
#include "model/instruments/GeneratorType.h"

namespace ostra {

void RegisterExpressionKinds()
{
    GeneratorType::Register(GeneratorType::Expression, GeneratorKind::Of<ExpressionGenerator>());
    ExpressionGenerator::StaticParameters();
}

} // namespace ostra
